// The Tallyscope page's shared pieces: its state, making elements, the status line and the
// messages, waiting for the core, and reading a file's first bytes. The page's other scripts
// (tallyscope-sheet.js, tallyscope-tree.js, tallyscope.js) take them from window.Tallyscope;
// plain scripts, not modules, so that the page also works opened from the disk.
'use strict';

(() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const $ = (id) => document.getElementById(id);
  const state = {
    core: null,
    waiting: [],     // what was asked for before the core was ready
    documents: [],   // the tabs: {kind: 'variant', key, name, bytes, result} (bytes, the file's
                     // first bytes, make its link) or {kind: 'compare', names, result}
    current: -1,     // the tab shown; -1: the Variant Table, or the welcome when it is empty
    table: null,     // the core's Variant Table of the folder's and the opened files
    folderFiles: new Map(), // a listed folder's files' first bytes by name
    folderName: '',
    listing: 0,      // the folder listing under way; an older one stops when this changes
  };

  function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'class') node.className = value;
      else node.setAttribute(name, value);
    }
    for (const child of children)
      node.append(child);
    return node;
  }

  function svgElement(tag, attributes = {}, text) {
    const node = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes))
      node.setAttribute(name, String(value));
    if (text !== undefined)
      node.textContent = text;
    return node;
  }

  function setStatus(text) {
    $('status').textContent = text;
  }

  function showMessage(text) {
    const dismiss = element('button', {type: 'button', class: 'dismiss', 'aria-label': 'Dismiss'}, '×');
    const item = element('li', {}, element('span', {class: 'message-text'}, text), dismiss);
    dismiss.addEventListener('click', () => item.remove());
    $('messages').append(item);
  }

  // Each new opening clears what the last one said.
  function clearMessages() {
    $('messages').replaceChildren();
  }

  function whenReady(action) {
    if (state.core) action();
    else state.waiting.push(action);
  }

  // The first bytes of a stream, all the reader takes from a file; the rest is left unread,
  // so a big file is never read whole.
  async function readStreamHead(stream) {
    const limit = state.core.mekMaxUsedSize;
    const head = new Uint8Array(limit);
    let size = 0;
    const reader = stream.getReader();
    while (size < limit) {
      const {done, value} = await reader.read();
      if (done) break;
      const n = Math.min(value.length, limit - size);
      head.set(value.subarray(0, n), size);
      size += n;
    }
    reader.cancel().catch(() => {});
    return head.slice(0, size);
  }

  // Puts text on the clipboard, through a selection where the page may not write to it.
  function copyText(text, copiedText, failedText) {
    const fallback = () => {
      const field = element('textarea', {readonly: '', class: 'copy-field'});
      field.value = text;
      const focused = document.activeElement;
      document.body.append(field);
      field.select();
      const copied = document.execCommand('copy');
      field.remove();
      if (focused) focused.focus(); // the keyboard stays where it was
      setStatus(copied ? copiedText : failedText);
    };
    if (navigator.clipboard && window.isSecureContext)
      navigator.clipboard.writeText(text).then(() => setStatus(copiedText), fallback);
    else
      fallback();
  }

  // Hands the text (or the bytes) to the browser as a file to keep: nothing leaves the machine.
  function download(fileName, content, type) {
    const url = URL.createObjectURL(new Blob([content], {type}));
    const link = element('a', {href: url, download: fileName, hidden: ''});
    document.body.append(link);
    link.click();
    link.remove();
    // Kept a moment: the browser reads it after the click has returned.
    setTimeout(() => URL.revokeObjectURL(url), 1000);
    setStatus(`Downloading ${fileName}`);
  }

  // A file's stream, not a slice of it: a slice needs the file's size, which chromium asks
  // for one file at a time, and that alone made a big folder three times slower to read.
  const readHead = (file) => readStreamHead(file.stream());

  window.Tallyscope = {$, state, element, svgElement, setStatus, showMessage, clearMessages, whenReady,
                       readStreamHead, readHead, copyText, download};
})();
