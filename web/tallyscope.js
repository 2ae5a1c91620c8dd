// The Tallyscope page: opens .mek files the user picks or drops, shows each one's report,
// record sheet and notes, and lists a picked folder in the Variant Tree. Every figure, text
// and order comes from the core (tallyscope-core.js); this script only lays it out.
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

  const READS_AT_ONCE = 32; // a folder's files are read this many at a time
  const $ = (id) => document.getElementById(id);
  const state = {
    core: null,
    waiting: [],     // what was asked for before the core was ready
    documents: [],   // {key, name, result}
    current: -1,
    folderFiles: new Map(), // a listed folder's files by name
    folderName: '',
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

  function whenReady(action) {
    if (state.core) action();
    else state.waiting.push(action);
  }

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
      state.documents.push({key, name, result});
      index = state.documents.length - 1;
    } else {
      state.documents[index].result = result;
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
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        showMessage(`Unable to open ${file.name}`);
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

  // A folder's own files (not those of its subfolders), as {name, file}.
  async function listFolder(folderName, entries) {
    // Marks for bench/web/first-report.js: reading the files, listing them, drawing the tree.
    performance.mark('tallyscope-folder-start');
    const picked = entries.filter((entry) => state.core.isListedName(entry.name));
    const names = picked.map((entry) => entry.name);
    const bytes = new Array(picked.length);
    // Many reads at once: one after the other, a browser takes about a millisecond a file.
    let next = 0;
    const reader = async () => {
      for (let i = next++; i < picked.length; i = next++) {
        try {
          bytes[i] = new Uint8Array(await picked[i].file.arrayBuffer());
        } catch (error) {
          bytes[i] = new Uint8Array(0); // listed all the same, as an unreadable file is
        }
      }
    };
    await Promise.all(Array.from({length: READS_AT_ONCE}, reader));
    const files = new Map(names.map((name, i) => [name, bytes[i]]));
    performance.mark('tallyscope-folder-read');
    const listing = state.core.listVariants(folderName, names, bytes);
    performance.mark('tallyscope-folder-listed');
    state.folderFiles = files;
    state.folderName = folderName;
    renderTree(listing);
    performance.mark('tallyscope-folder-shown');
    setStatus(`${names.length} variant${names.length === 1 ? '' : 's'} in ${folderName}`);
  }

  function renderTree(listing) {
    const tree = $('tree');
    const root = element('ul', {class: 'root', role: 'tree'});
    const rootItem = element('li', {role: 'treeitem', 'aria-expanded': 'true'},
                             element('span', {class: 'root-text'}, listing.rootText));
    const nodes = element('ul', {role: 'group'});
    for (const node of listing.nodes) {
      const details = element('details', {class: 'node', open: ''}, element('summary', {}, node.text));
      const leaves = element('ul', {role: 'group'});
      for (const leaf of node.leaves) {
        const button = element('button', {type: 'button', class: 'leaf', 'data-file': leaf.fileName}, leaf.text);
        button.addEventListener('click', () => {
          const bytes = state.folderFiles.get(leaf.fileName);
          if (bytes) openBytes(`folder:${state.folderName}/${leaf.fileName}`, leaf.fileName, bytes);
        });
        leaves.append(element('li', {role: 'treeitem'}, button));
      }
      details.append(leaves);
      nodes.append(element('li', {role: 'treeitem'}, details));
    }
    if (!listing.nodes.length)
      nodes.append(element('li', {class: 'empty'}, 'No .mek files here'));
    rootItem.append(nodes);
    root.append(rootItem);
    tree.replaceChildren(root);
    $('tree-pane').hidden = false;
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
        return response.arrayBuffer();
      })
      .then((buffer) => whenReady(() => openBytes(`url:${url.pathname}`, name, new Uint8Array(buffer))))
      .catch(() => showMessage(`Unable to open ${name}`));
  }

  function copyReport() {
    const doc = state.documents[state.current];
    if (!doc) return;
    const text = doc.result.text;
    const fallback = () => {
      const range = document.createRange();
      range.selectNodeContents($('report'));
      const selection = getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      const copied = document.execCommand('copy');
      selection.removeAllRanges();
      setStatus(copied ? 'Report copied' : 'Select the report and copy it');
    };
    if (navigator.clipboard && window.isSecureContext)
      navigator.clipboard.writeText(text).then(() => setStatus('Report copied'), fallback);
    else
      fallback();
  }

  function wireEvents() {
    $('file-input').addEventListener('change', (event) => {
      const files = [...event.target.files];
      event.target.value = '';
      whenReady(() => openFiles(files));
    });
    $('folder-input').addEventListener('change', (event) => {
      const {folderName, entries} = ownFiles(event.target.files);
      event.target.value = '';
      if (folderName) whenReady(() => listFolder(folderName, entries));
    });
    $('copy-report').addEventListener('click', copyReport);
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
  mekFromQuery();
  TallyscopeCore().then((core) => {
    state.core = core;
    performance.mark('tallyscope-core-ready');
    document.documentElement.dataset.ready = 'true';
    for (const action of state.waiting.splice(0))
      action();
  }, () => showMessage('This browser cannot run the Tallyscope core (WebAssembly)'));
})();
