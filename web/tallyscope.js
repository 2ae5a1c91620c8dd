// The Tallyscope page: opens .mek files the user picks, drops, links to or launches the
// installed app with, shows each one's report, record sheet (tallyscope-sheet.js) and notes,
// and lists a picked folder in the Variant Tree (tallyscope-tree.js). Every figure, text,
// order and link comes from the core (tallyscope-core.js); this script only lays it out.
'use strict';

(() => {
  const {$, state, element, showMessage, clearMessages, whenReady, readStreamHead, readHead, copyText, download,
         renderSheet, renderNotes, listFolder, ownFiles, readDroppedFolder, keyTree, clickTree,
         setUpTable, refreshTable, drawTableRows, wireTable, renderCompare} = window.Tallyscope;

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
      state.documents.push({kind: 'variant', key, name, bytes, result});
      index = state.documents.length - 1;
    } else {
      Object.assign(state.documents[index], {bytes, result});
    }
    // A folder's file has its row in the table already.
    if (!key.startsWith('folder:') && state.table.setFile(key, name, bytes)) refreshTable();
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

  const variants = () => state.documents.filter((doc) => doc.kind === 'variant');
  const hasTable = () => state.table && state.table.rowCount() > 0;

  function closeCurrent() {
    if (state.current < 0) return;
    const [closed] = state.documents.splice(state.current, 1);
    if (closed.kind === 'variant' && !closed.key.startsWith('folder:')) {
      state.table.removeFile(closed.key);
      refreshTable();
    }
    select(Math.min(state.current, state.documents.length - 1));
  }

  // Shows the tab at `index` of the documents; -1 the Variant Table (or, while it is empty,
  // the welcome).
  function select(index) {
    state.current = index;
    renderTabs();
    const doc = state.documents[index];
    const variant = doc && doc.kind === 'variant';
    $('welcome').hidden = !!doc || hasTable();
    $('variant').hidden = !variant;
    $('compare-view').hidden = !doc || doc.kind !== 'compare';
    $('table-view').hidden = !!doc || !hasTable();
    for (const id of ['copy-report', 'copy-markdown', 'copy-bbcode'])
      $(id).disabled = !variant;
    $('copy-link').disabled = !variant;
    $('print').disabled = !variant;
    $('download-json').disabled = !variants().length;
    if (variant) renderDocument(doc);
    else if (doc) $('compare').replaceChildren(...renderCompare(doc.result));
    else if (hasTable()) drawTableRows(true);
  }

  function tabTitle(doc) {
    return doc.kind === 'variant' ? doc.name : `Compare ${doc.names.join(', ')}`;
  }

  function renderTabs() {
    const tabs = $('tabs');
    const hadFocus = tabs.contains(document.activeElement);
    tabs.replaceChildren();
    const tab = (text, index, kind) => {
      const button = element('button', {type: 'button', class: `tab ${kind}`}, text);
      if (index === state.current) button.setAttribute('aria-current', 'true');
      button.addEventListener('click', () => select(index));
      return button;
    };
    if (hasTable()) tabs.append(tab(`Variant Table (${state.table.rowCount()})`, -1, 'table'));
    state.documents.forEach((doc, index) => tabs.append(tab(tabTitle(doc), index, doc.kind)));
    if (state.documents.length) {
      const close = element('button', {type: 'button', class: 'close', title: 'Close this tab'}, 'Close');
      close.addEventListener('click', closeCurrent);
      close.disabled = state.current < 0;
      tabs.append(close);
    }
    // The keyboard stays on the tabs when they are drawn again under it.
    if (hadFocus) (tabs.querySelector('[aria-current="true"]') || tabs.firstElementChild)?.focus();
  }

  function renderDocument(doc) {
    const {result} = doc;
    const sheet = result.sheet;
    $('title').textContent = `${sheet.variant} - ${doc.name}`;
    $('report').textContent = result.text;
    renderSheet(sheet, result.locations);
    renderNotes(sheet.notes);
  }

  function openLeaf(fileName) {
    const bytes = state.folderFiles.get(fileName);
    if (!bytes) return;
    clearMessages();
    openBytes(`folder:${state.folderName}/${fileName}`, fileName, bytes);
  }

  // ---- the table and Compare Selected ---------------------------------------------------

  function openTableRow(info) {
    if (info.inFolder) {
      openLeaf(info.source);
      return;
    }
    const index = state.documents.findIndex((doc) => doc.key === info.source);
    if (index >= 0) select(index);
  }

  const bytesOfRow = (info) => (info.inFolder ? state.folderFiles.get(info.source)
                                              : state.documents.find((doc) => doc.key === info.source)?.bytes);
  const nameOfRow = (info) => (info.inFolder ? info.source
                                             : state.documents.find((doc) => doc.key === info.source)?.name);

  function openCompare(rows) {
    const names = rows.map(nameOfRow);
    const result = state.core.compareFiles(names, rows.map(bytesOfRow));
    clearMessages();
    if (!result.ok) {
      showMessage(result.message);
      return;
    }
    state.documents.push({kind: 'compare', names, result});
    select(state.documents.length - 1);
  }

  // A folder is listed: its rows are in the table, shown unless a variant is.
  function folderListed() {
    refreshTable();
    if (state.current < 0) select(-1);
    else renderTabs();
  }

  function tableChanged() {
    if (state.current < 0) select(-1);
    else renderTabs();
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

  // The desktop's Edit > Copy and Copy As: the core writes the text in each format.
  function copyReport(format, copiedText) {
    const doc = state.documents[state.current];
    if (!doc || doc.kind !== 'variant') return;
    const made = state.core.copyText(doc.name, doc.bytes, format);
    if (!made.ok) {
      showMessage(made.message);
      return;
    }
    copyText(made.text, copiedText, 'Select the report and copy it');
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
    if (!doc || doc.kind !== 'variant') return;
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
    $('tree').addEventListener('click', (event) => clickTree(event, openLeaf));
    $('tree').addEventListener('keydown', (event) => keyTree(event, openLeaf));
    wireTable();
    $('copy-report').addEventListener('click', () => copyReport('text', 'Report copied'));
    $('copy-markdown').addEventListener('click', () => copyReport('markdown', 'Report copied as Markdown'));
    $('copy-bbcode').addEventListener('click', () => copyReport('bbcode', 'Report copied as BBCode'));
    // What `tallyscope-report --json` prints for the open files, one object a line.
    $('download-json').addEventListener('click', () => download(
      'variants.jsonl', variants().map((doc) => `${doc.result.json}\n`).join(''), 'application/x-ndjson'));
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
  Object.assign(window.Tallyscope, {openTableRow, openCompare, folderListed, tableChanged});
  TallyscopeCore().then((core) => {
    state.core = core;
    state.table = new core.VariantTable();
    setUpTable();
    performance.mark('tallyscope-core-ready');
    document.documentElement.dataset.ready = 'true';
    for (const action of state.waiting.splice(0))
      action();
  }, () => showMessage('This browser cannot run the Tallyscope core (WebAssembly)'));
})();
