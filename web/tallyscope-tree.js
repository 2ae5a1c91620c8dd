// The Tallyscope page's Variant Tree: a folder's own .mek files, listed and ordered by the
// core as the viewer and `tallyscope-report --tree` list them, drawn while the folder is read.
'use strict';

(() => {
  const {$, state, element, setStatus, readHead} = window.Tallyscope;
  const READS_AT_ONCE = 64; // a folder's files are read this many at a time
  // A folder's tree is first drawn this soon, then again this often while it fills: each
  // drawing costs the reading more than the one before.
  const TREE_FIRST_DRAW_MS = 250;
  const TREE_REDRAW_MS = 1000;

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

  Object.assign(window.Tallyscope, {listFolder, ownFiles, readDroppedFolder});
})();
