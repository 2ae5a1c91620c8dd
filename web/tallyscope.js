// The Tallyscope page: opens .mek files the user picks, drops, links to or launches the
// installed app with, shows each one's report, record sheet (tallyscope-sheet.js) and notes,
// and lists a picked folder in the Variant Tree (tallyscope-tree.js). Every figure, text,
// order and link comes from the core (tallyscope-core.js); this script only lays it out.
'use strict';

(() => {
  const {$, state, element, setStatus, showMessage, clearMessages, whenReady, readStreamHead, readHead,
         renderSheet, renderNotes, listFolder, ownFiles, readDroppedFolder} = window.Tallyscope;

  // ---- documents ----------------------------------------------------------------------

  function openBytes(key, name, bytes) {
    const result = state.core.openVariant(name, bytes);
    if (!result.ok) {
      showMessage(result.message);
      return false;
    }
    result.sheet = JSON.parse(result.json); // what `tallyscope-report --json` prints
    // One window per file: opening it again shows it again, read afresh.
    let index = state.documents.findIndex((doc) => doc.key === key);
    if (index < 0) {
      state.documents.push({key, name, bytes, result});
      index = state.documents.length - 1;
    } else {
      Object.assign(state.documents[index], {bytes, result});
    }
    select(index);
    if (!performance.getEntriesByName('tallyscope-first-report').length)
      performance.mark('tallyscope-first-report');
    return true;
  }

  async function openFiles(files) {
    for (const file of files) {
      let bytes;
      try {
        bytes = await readHead(file);
      } catch (error) {
        showMessage(`Unable to open ${file.name}: the browser cannot read it`);
        continue;
      }
      openBytes(`file:${file.name}`, file.name, bytes);
    }
  }

  function closeCurrent() {
    if (state.current < 0) return;
    state.documents.splice(state.current, 1);
    select(Math.min(state.current, state.documents.length - 1));
  }

  function select(index) {
    state.current = index;
    renderTabs();
    const doc = state.documents[index];
    $('welcome').hidden = !!doc;
    $('variant').hidden = !doc;
    $('copy-report').disabled = !doc;
    $('copy-link').disabled = !doc;
    $('print').disabled = !doc;
    if (doc) renderDocument(doc);
  }

  function renderTabs() {
    const tabs = $('tabs');
    tabs.replaceChildren();
    state.documents.forEach((doc, index) => {
      const tab = element('button', {type: 'button', class: 'tab'}, doc.name);
      if (index === state.current) tab.setAttribute('aria-current', 'true');
      tab.addEventListener('click', () => select(index));
      tabs.append(tab);
    });
    if (state.documents.length) {
      const close = element('button', {type: 'button', class: 'close', title: 'Close this variant'}, 'Close');
      close.addEventListener('click', closeCurrent);
      tabs.append(close);
    }
  }

  function renderDocument(doc) {
    const {result} = doc;
    const sheet = result.sheet;
    $('title').textContent = `${sheet.variant} - ${doc.name}`;
    $('report').textContent = result.text;
    renderSheet(sheet);
    renderNotes(sheet.notes);
  }

  function openLeaf(fileName) {
    const bytes = state.folderFiles.get(fileName);
    if (!bytes) return;
    clearMessages();
    openBytes(`folder:${state.folderName}/${fileName}`, fileName, bytes);
  }

  // ---- start-up and events ------------------------------------------------------------

  // index.html?mek=RELATIVE_URL: one .mek file of this same site, over http(s) only. What
  // URLSearchParams gives is decoded already; the name shown is the path's last part.
  function mekFromQuery() {
    const value = new URLSearchParams(location.search).get('mek');
    if (!value) return;
    let url = null;
    try {
      url = new URL(value, location.href);
    } catch (error) {
      // shown as given below
    }
    let name = value;
    if (url) {
      const last = url.pathname.split('/').pop();
      try {
        name = decodeURIComponent(last) || value;
      } catch (error) {
        name = last || value;
      }
    }
    if (location.protocol !== 'http:' && location.protocol !== 'https:') {
      showMessage(`Unable to open ${name}: a page opened from a file cannot fetch files; use Open files`);
      return;
    }
    if (!url || url.origin !== location.origin || !/\.mek$/i.test(name)) {
      showMessage(`Unable to open ${value}: only .mek files of this site can be linked`);
      return;
    }
    fetch(url, {credentials: 'same-origin', redirect: 'error', cache: 'no-cache'})
      .then((response) => {
        if (!response.ok) throw new Error(String(response.status));
        return new Promise((resolve, reject) => whenReady(() => readStreamHead(response.body).then(resolve, reject)));
      })
      .then((bytes) => openBytes(`url:${url.pathname}`, name, bytes))
      .catch(() => showMessage(`Unable to open ${name}`));
  }

  // Puts text on the clipboard, through a selection where the page may not write to it.
  function copyText(text, copiedText, failedText) {
    const fallback = () => {
      const field = element('textarea', {readonly: '', class: 'copy-field'});
      field.value = text;
      document.body.append(field);
      field.select();
      const copied = document.execCommand('copy');
      field.remove();
      setStatus(copied ? copiedText : failedText);
    };
    if (navigator.clipboard && window.isSecureContext)
      navigator.clipboard.writeText(text).then(() => setStatus(copiedText), fallback);
    else
      fallback();
  }

  function copyReport() {
    const doc = state.documents[state.current];
    if (!doc) return;
    copyText(doc.result.text, 'Report copied', 'Select the report and copy it');
  }

  // ---- links ----------------------------------------------------------------------------

  // This page's address with the variant in its fragment, which no browser sends to a server.
  function linkOf(doc) {
    const made = state.core.makeLink(doc.name, doc.bytes);
    if (!made.fragment) return {refusal: made.refusal};
    const url = new URL(location.href);
    url.search = '';
    url.hash = made.fragment;
    return {link: url.href};
  }

  function copyLink() {
    const doc = state.documents[state.current];
    if (!doc) return;
    const {link, refusal} = linkOf(doc);
    if (!link) {
      showMessage(`Cannot link ${doc.name}: ${refusal}`);
      return;
    }
    copyText(link, 'Link copied', `Copy this link: ${link}`);
  }

  // index.html#v1:NAME:DATA opens the variant the link carries, as a dropped file of that
  // name would; a fragment that is no link is left alone.
  function openLinkFromAddress() {
    const read = state.core.readLink(location.hash);
    if (read.status === 'none') return;
    clearMessages();
    if (read.status === 'variant')
      openBytes(`file:${read.fileName}`, read.fileName, read.bytes);
    else
      showMessage(`Unable to open the link: ${read.reason}`);
  }

  // ---- the installed app ------------------------------------------------------------------

  // Served, the page can be installed and kept for use without a network; from the disk it
  // stays a plain page (a manifest there only logs errors, and no worker may run).
  function becomeInstallable() {
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
    document.head.append(element('link', {rel: 'manifest', href: 'manifest.webmanifest'}));
    // Browsers allow a worker over https and on this machine's own addresses only.
    if (!('serviceWorker' in navigator)) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    if (document.readyState === 'complete') register();
    else addEventListener('load', register, {once: true});
  }

  // The installed app opened with files (a .mek double-clicked once the browser was allowed
  // to): each is a file handle, read as a picked file is. Without the API nothing happens.
  function takeLaunchedFiles() {
    if (!('launchQueue' in window)) return;
    window.launchQueue.setConsumer((params) => {
      const handles = [...(params.files || [])];
      if (!handles.length) return;
      whenReady(async () => {
        clearMessages();
        const files = [];
        for (const handle of handles) {
          try {
            files.push(await handle.getFile());
          } catch (error) {
            showMessage(`Unable to open ${handle.name}: the browser cannot read it`);
          }
        }
        await openFiles(files);
      });
    });
  }

  function wireEvents() {
    $('file-input').addEventListener('change', (event) => {
      const files = [...event.target.files];
      event.target.value = '';
      clearMessages();
      whenReady(() => openFiles(files));
    });
    $('folder-input').addEventListener('change', (event) => {
      const {folderName, entries} = ownFiles(event.target.files);
      event.target.value = '';
      clearMessages();
      if (folderName) whenReady(() => listFolder(folderName, entries));
    });
    $('tree').addEventListener('click', (event) => {
      const leaf = event.target.closest('.leaf');
      if (leaf) openLeaf(leaf.dataset.file);
    });
    $('copy-report').addEventListener('click', copyReport);
    $('copy-link').addEventListener('click', copyLink);
    addEventListener('hashchange', () => whenReady(openLinkFromAddress));
    $('print').addEventListener('click', () => window.print());

    // Files dropped anywhere on the page open; a dropped folder fills the Variant Tree.
    let dragDepth = 0;
    const hint = $('drop-hint');
    const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
    document.addEventListener('dragenter', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      ++dragDepth;
      hint.hidden = false;
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('dragleave', () => {
      if (--dragDepth <= 0) { dragDepth = 0; hint.hidden = true; }
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      dragDepth = 0;
      hint.hidden = true;
      const items = [...(event.dataTransfer.items || [])];
      const folders = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null))
        .filter((entry) => entry && entry.isDirectory);
      const files = [...event.dataTransfer.files].filter(
        (file) => !folders.some((folder) => folder.name === file.name));
      // The folders are read at once: what a drop hands over may not outlive the event.
      const folderFiles = folders.map((folder) => readDroppedFolder(folder).then((entries) => [folder.name, entries]));
      clearMessages();
      whenReady(async () => {
        await openFiles(files);
        for (const pending of folderFiles) {
          const [name, entries] = await pending;
          if (entries) await listFolder(name, entries);
          else showMessage(`Unable to list the folder ${name} here: use Open folder`);
        }
      });
    });
  }

  wireEvents();
  becomeInstallable();
  takeLaunchedFiles();
  mekFromQuery();
  whenReady(openLinkFromAddress);
  TallyscopeCore().then((core) => {
    state.core = core;
    performance.mark('tallyscope-core-ready');
    document.documentElement.dataset.ready = 'true';
    for (const action of state.waiting.splice(0))
      action();
  }, () => showMessage('This browser cannot run the Tallyscope core (WebAssembly)'));
})();
