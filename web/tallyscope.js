// The Tallyscope page: opens .mek files the user picks, drops, links to or launches the
// installed app with, shows each one's report, record sheet and notes, and lists a picked
// folder in the Variant Tree. Every figure, text, order and link comes from the core
// (tallyscope-core.js); this script only lays it out.
'use strict';

(() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const LOCATION_NAMES = {
    HD: 'Head', RT: 'Right torso', CT: 'Centre torso', LT: 'Left torso',
    RA: 'Right arm', LA: 'Left arm', RL: 'Right leg', LL: 'Left leg',
  };
  // The schematic mech faces the reader, as on a printed record sheet: its right side is on
  // the reader's left. x, y, width, height in the diagram's units.
  const DIAGRAM = {
    HD: [128, 6, 44, 40], RT: [62, 52, 60, 100], CT: [124, 52, 52, 120], LT: [178, 52, 60, 100],
    RA: [14, 58, 44, 128], LA: [242, 58, 44, 128], RL: [88, 176, 58, 136], LL: [154, 176, 58, 136],
  };

  const READS_AT_ONCE = 64; // a folder's files are read this many at a time
  // A folder's tree is first drawn this soon, then again this often while it fills: each
  // drawing costs the reading more than the one before.
  const TREE_FIRST_DRAW_MS = 250;
  const TREE_REDRAW_MS = 1000;
  const $ = (id) => document.getElementById(id);
  const state = {
    core: null,
    waiting: [],     // what was asked for before the core was ready
    documents: [],   // {key, name, bytes, result}: bytes, the file's first bytes, make its link
    current: -1,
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

  // A file's stream, not a slice of it: a slice needs the file's size, which chromium asks
  // for one file at a time, and that alone made a big folder three times slower to read.
  const readHead = (file) => readStreamHead(file.stream());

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
    renderSheet(sheet, result.continues);
    renderNotes(sheet.notes);
  }

  // ---- the record sheet ---------------------------------------------------------------

  const tons = (value) => value.toFixed(1);
  const orDash = (value) => (value === null || value === undefined ? '-' : String(value));

  function renderSheet(sheet, continues) {
    renderDiagram(sheet);
    renderFigures(sheet);
    renderSlots(sheet, continues);
    renderGroups(sheet);
  }

  function renderDiagram(sheet) {
    const svg = svgElement('svg', {viewBox: '0 0 300 318', role: 'img', class: 'diagram',
                                   'aria-label': 'Armour by location'});
    for (const location of sheet.locations) {
      const box = DIAGRAM[location.id];
      if (!box) continue;
      const [x, y, width, height] = box;
      const armour = location.armorFront + location.armorRear;
      const known = location.maxArmor !== null && location.maxArmor > 0;
      const over = known && armour > location.maxArmor;
      const group = svgElement('g', {class: `location${over ? ' over' : ''}`, 'data-location': location.id});
      group.append(svgElement('title', {}, `${LOCATION_NAMES[location.id]}: front ${location.armorFront}, ` +
        `rear ${location.armorRear}, maximum ${orDash(location.maxArmor)}, structure ${orDash(location.structure)}`));
      group.append(svgElement('rect', {class: 'shape', x, y, width, height, rx: 6}));
      if (known) {
        // The fill rises with armour against its maximum.
        const share = Math.max(0, Math.min(1, armour / location.maxArmor));
        const filled = (height - 2) * share;
        group.append(svgElement('rect', {class: 'fill', x: x + 1, y: y + height - 1 - filled,
                                         width: width - 2, height: filled, rx: 5}));
      }
      const middle = x + width / 2;
      // Front armour, rear armour (the torsos', or any that a file holds), internal structure.
      const lines = [location.id, `${location.armorFront}`];
      if (location.armorRear !== 0 || ['RT', 'CT', 'LT'].includes(location.id))
        lines.push(`rear ${location.armorRear}`);
      lines.push(`IS ${orDash(location.structure)}`);
      const top = y + Math.min(18, height / 2 - 6 * (lines.length - 1));
      lines.forEach((text, i) => {
        group.append(svgElement('text', {x: middle, y: top + i * 13, class: i === 0 ? 'id' : 'figure'}, text));
      });
      svg.append(group);
    }
    $('diagram').replaceChildren(svg);
  }

  function renderFigures(sheet) {
    const rows = [
      ['Tonnage', String(sheet.tonnage)],
      ['Engine', `${sheet.engine.rating}${sheet.engine.xl ? ' XL' : ''}`],
      ['Walk / run', `${sheet.walk} / ${orDash(sheet.run)}`],
      ['Sprint (MASC)', orDash(sheet.sprint)],
      ['Jump', String(sheet.jump)],
      ['Heat sinks', `${sheet.heatSinks.count}${sheet.heatSinks.double ? ' double' : ''}`],
      ['Dissipation', String(sheet.heatSinks.dissipation)],
      ['Used', `${tons(sheet.totalTons)} t, ${sheet.totalSlots} slots`],
      ['Free', `${tons(sheet.freeTons)} t, ${sheet.freeSlots} slots`],
    ];
    const table = $('figures');
    table.replaceChildren(element('caption', {}, 'Movement and heat'));
    for (const [name, value] of rows)
      table.append(element('tr', {}, element('th', {scope: 'row'}, name), element('td', {}, value)));
  }

  function renderSlots(sheet, continues) {
    const blocks = [];
    sheet.locations.forEach((location, index) => {
      const joined = continues[index] || [];
      const table = element('table', {class: 'slots', 'data-location': location.id});
      table.append(element('caption', {}, `${location.id} ${LOCATION_NAMES[location.id] || ''}`));
      const body = element('tbody');
      // An item over several slots gets one cell across them.
      for (let i = 0; i < location.slots.length;) {
        const name = location.slots[i];
        let span = 1;
        while (i + span < location.slots.length && joined[i + span])
          ++span;
        for (let row = 0; row < span; ++row) {
          const tr = element('tr', {}, element('th', {scope: 'row'}, String(i + row + 1)));
          if (row === 0) {
            const cell = element('td', {class: name === '-' ? 'empty' : (span > 1 ? 'spanning' : '')}, name);
            if (span > 1) cell.rowSpan = span;
            tr.append(cell);
          }
          body.append(tr);
        }
        i += span;
      }
      if (!location.slots.length)
        body.append(element('tr', {}, element('td', {class: 'empty', colspan: '2'}, 'no slots')));
      table.append(body);
      blocks.push(table);
    });
    $('slots').replaceChildren(...blocks);
  }

  function renderGroups(sheet) {
    const table = $('groups');
    table.replaceChildren(element('caption', {}, 'Weapons and ammunition'));
    table.append(element('tr', {}, ...['', 'Count', 'Tons', 'Slots', 'Where'].map(
      (text) => element('th', {scope: 'col'}, text))));
    const groups = [...sheet.weapons, ...sheet.ammo];
    for (const group of groups) {
      table.append(element('tr', {},
        element('th', {scope: 'row'}, group.name),
        element('td', {}, String(group.count)),
        element('td', {}, group.tons.toFixed(1)),
        element('td', {}, String(group.slots)),
        element('td', {}, group.locations.join(' '))));
    }
    if (!groups.length)
      table.append(element('tr', {}, element('td', {colspan: '5', class: 'empty'}, 'No weapons or ammunition')));
  }

  function renderNotes(notes) {
    const list = $('notes');
    list.replaceChildren();
    if (!notes.length) {
      list.append(element('li', {class: 'none'}, 'No construction notes'));
      return;
    }
    for (const note of notes) {
      list.append(element('li', {class: 'note', 'data-id': note.id},
        element('span', {class: 'where'}, note.location || ''),
        element('span', {class: 'text'}, note.text),
        element('code', {class: 'id'}, note.id)));
    }
  }

  // ---- the Variant Tree ---------------------------------------------------------------

  // A folder's own files (not those of its subfolders), as {name, file}: their first bytes
  // read many at a time in the listing's own order and handed to the core as they come, the
  // tree drawn while it fills.
  async function listFolder(folderName, entries) {
    // Marks for bench/web/first-report.js: the start, the first tree drawn, the whole tree.
    performance.mark('tallyscope-folder-start');
    const generation = ++state.listing;
    const names = entries.map((entry) => entry.name);
    const listing = new state.core.FolderListing(folderName, names);
    const order = listing.order();
    const files = new Map();
    state.folderFiles = files;
    state.folderName = folderName;
    const tree = startTree(listing.rootText());
    const total = order.length;
    const current = () => generation === state.listing;

    const heads = new Array(total);
    let added = 0;
    let lastDrawn = performance.now();
    let wait = TREE_FIRST_DRAW_MS;
    const draw = () => {
      drawTreeChanges(tree, listing.changes());
      lastDrawn = performance.now();
      if (added < total) setStatus(`Listing… ${added} of ${total}`);
    };
    let next = 0;
    const reader = async () => {
      for (let i = next++; i < total && current(); i = next++) {
        const entry = entries[order[i]];
        try {
          heads[i] = await readHead(entry.file);
        } catch (error) {
          heads[i] = new Uint8Array(0); // listed all the same, as an unreadable file is
        }
        if (!current()) return;
        for (; added < total && heads[added]; ++added) {
          listing.add(heads[added]);
          files.set(entries[order[added]].name, heads[added]);
          heads[added] = null;
        }
        if (performance.now() - lastDrawn >= wait) {
          draw();
          wait = TREE_REDRAW_MS;
          if (!performance.getEntriesByName('tallyscope-folder-first-shown').length)
            performance.mark('tallyscope-folder-first-shown');
        }
      }
    };
    try {
      await Promise.all(Array.from({length: Math.min(READS_AT_ONCE, total)}, reader));
      if (!current()) return;
      draw();
    } finally {
      listing.delete();
    }
    if (!total)
      tree.nodes.append(element('li', {class: 'empty'}, 'No .mek files here'));
    performance.mark('tallyscope-folder-shown');
    setStatus(`${total} variant${total === 1 ? '' : 's'} in ${folderName}`);
  }

  // The tree's root, emptied, with no chassis yet.
  function startTree(rootText) {
    const root = element('ul', {class: 'root', role: 'tree'});
    const rootItem = element('li', {role: 'treeitem', 'aria-expanded': 'true'},
                             element('span', {class: 'root-text'}, rootText));
    const nodes = element('ul', {role: 'group'});
    rootItem.append(nodes);
    root.append(rootItem);
    $('tree').replaceChildren(root);
    $('tree-pane').hidden = false;
    return {nodes, places: [], leaves: new Map()};
  }

  // Draws the chassis nodes the core says changed, each whole; a leaf already drawn is kept.
  function drawTreeChanges(tree, changes) {
    for (const change of changes) {
      let place = tree.places[change.place];
      if (!place) {
        const details = element('details', {class: 'node', open: ''}, element('summary', {}, change.text));
        const leaves = element('ul', {role: 'group'});
        details.append(leaves);
        tree.nodes.append(element('li', {role: 'treeitem'}, details));
        place = tree.places[change.place] = leaves;
      }
      place.replaceChildren(...change.leaves.map((leaf) => {
        let item = tree.leaves.get(leaf.fileName);
        if (!item) {
          // The mark flags a file over its tonnage, with construction notes, or unreadable.
          const button = element('button', {type: 'button', class: leaf.warns ? 'leaf warns' : 'leaf',
                                            'data-file': leaf.fileName, title: leaf.tip}, leaf.text);
          item = element('li', {role: 'treeitem'}, button);
          tree.leaves.set(leaf.fileName, item);
        }
        return item;
      }));
    }
  }

  function openLeaf(fileName) {
    const bytes = state.folderFiles.get(fileName);
    if (!bytes) return;
    clearMessages();
    openBytes(`folder:${state.folderName}/${fileName}`, fileName, bytes);
  }

  // The folder input gives every file below the folder; the tree lists the folder's own.
  function ownFiles(fileList) {
    const entries = [];
    let folderName = '';
    for (const file of fileList) {
      const parts = (file.webkitRelativePath || file.name).split('/');
      if (!folderName) folderName = parts[0];
      if (parts.length === 2 && parts[0] === folderName)
        entries.push({name: parts[1], file});
    }
    return {folderName, entries};
  }

  // A dropped folder's own files, through the entries API; null when the browser will not
  // read it (chromium reads no dropped folder into a page opened from the disk).
  function readDroppedFolder(directory) {
    return new Promise((resolve) => {
      const reader = directory.createReader();
      const entries = [];
      const next = () => reader.readEntries((batch) => {
        if (!batch.length) {
          Promise.all(entries.filter((entry) => entry.isFile).map((entry) => new Promise((done) => {
            entry.file((file) => done({name: entry.name, file}), () => done(null));
          }))).then((files) => resolve(files.filter(Boolean)));
          return;
        }
        entries.push(...batch);
        next();
      }, () => resolve(null));
      next();
    });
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
