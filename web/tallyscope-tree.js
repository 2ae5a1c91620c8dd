// The Tallyscope page's Variant Tree: a folder's own .mek files, listed and ordered by the
// core as the viewer and `tallyscope-report --tree` list them, drawn while the folder is read,
// walked with the keyboard as the ARIA tree pattern has it.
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
      drawTreeChanges(tree, listing.changes(), listing.nodeOrder());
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
      state.table.setFolder(listing); // the same readings make the table's rows
    } finally {
      listing.delete();
    }
    if (!total)
      tree.nodes.append(element('li', {role: 'treeitem', class: 'empty', tabindex: '-1'}, 'No .mek files here'));
    performance.mark('tallyscope-folder-shown');
    setStatus(`${total} variant${total === 1 ? '' : 's'} in ${folderName}`);
    window.Tallyscope.folderListed();
  }

  // The tree's root, emptied, with no chassis yet. The tree follows the ARIA tree pattern:
  // one item at a time takes the keyboard's focus (keyTree), the root first.
  function startTree(rootText) {
    const label = element('span', {class: 'label root-text', id: 'tree-root-label'}, rootText);
    const rootItem = element('li', {role: 'treeitem', class: 'root', 'aria-expanded': 'true', tabindex: '0',
                                    'aria-labelledby': 'tree-root-label'}, label);
    const nodes = element('ul', {role: 'group'});
    rootItem.append(nodes);
    const root = element('ul', {role: 'tree', 'aria-label': 'Variant Tree'}, rootItem);
    $('tree').replaceChildren(root);
    $('tree-pane').hidden = false;
    return {nodes, places: [], leaves: new Map(), order: []};
  }

  // Draws the chassis nodes the core says changed, each whole, in the core's order of nodes;
  // a leaf already drawn is kept.
  function drawTreeChanges(tree, changes, order) {
    for (const change of changes) {
      let place = tree.places[change.place];
      if (!place) {
        const id = `tree-node-${change.place}`;
        const leaves = element('ul', {role: 'group'});
        const node = element('li', {role: 'treeitem', class: 'node', 'aria-expanded': 'true', tabindex: '-1',
                                    'aria-labelledby': id},
                             element('span', {class: 'label', id}, change.text), leaves);
        tree.nodes.append(node);
        place = tree.places[change.place] = leaves;
      }
      place.replaceChildren(...change.leaves.map((leaf) => {
        let item = tree.leaves.get(leaf.fileName);
        if (!item) {
          // The mark flags a file over its tonnage, with construction notes, or unreadable;
          // the tooltip (the item's description) says which.
          item = element('li', {role: 'treeitem', class: leaf.warns ? 'leaf warns' : 'leaf', tabindex: '-1',
                                'data-file': leaf.fileName, title: leaf.tip},
                         element('span', {class: 'mark', 'aria-hidden': 'true'}),
                         element('span', {class: 'label'}, leaf.text));
          tree.leaves.set(leaf.fileName, item);
        }
        return item;
      }));
    }
    // The files of no known chassis stand last however early they are met.
    if (order.some((place, i) => place !== tree.order[i]))
      tree.nodes.append(...order.map((place) => tree.places[place].parentElement));
    tree.order = order;
  }

  // ---- the keyboard in the tree (the ARIA tree pattern) --------------------------------

  // The items an arrow key walks: those not inside a closed node, in document order.
  const isOpen = (item) => item.getAttribute('aria-expanded') === 'true';
  const childItems = (item) => [...(item.querySelector(':scope > [role="group"]')?.children || [])];
  const parentItem = (item) => item.parentElement.closest('[role="treeitem"]');

  function nextItem(item) {
    const children = childItems(item);
    if (children.length && isOpen(item)) return children[0];
    for (let at = item; at; at = parentItem(at)) {
      if (at.nextElementSibling) return at.nextElementSibling;
    }
    return null;
  }

  function lastShown(item) {
    for (let children = childItems(item); children.length && isOpen(item); children = childItems(item))
      item = children[children.length - 1];
    return item;
  }

  function previousItem(item) {
    if (item.previousElementSibling) return lastShown(item.previousElementSibling);
    return parentItem(item);
  }

  function focusItem(item) {
    if (!item) return;
    const tree = item.closest('[role="tree"]');
    const current = tree.querySelector('[role="treeitem"][tabindex="0"]');
    if (current && current !== item) current.setAttribute('tabindex', '-1');
    item.setAttribute('tabindex', '0');
    item.focus();
  }

  function setOpen(item, open) {
    if (item.hasAttribute('aria-expanded')) item.setAttribute('aria-expanded', String(open));
  }

  // Type-ahead: the letters typed within a moment name the next item shown that starts with
  // them; the same letter again walks the items that start with it.
  const typed = {text: '', at: 0};
  const TYPING_PAUSE = 700; // ms

  function shownItems(tree) {
    const items = [];
    for (let item = tree.firstElementChild; item; item = nextItem(item)) items.push(item);
    return items;
  }

  function typeAhead(item, key) {
    const now = Date.now();
    typed.text = now - typed.at > TYPING_PAUSE ? key : typed.text + key;
    typed.at = now;
    const repeated = [...typed.text].every((c) => c === typed.text[0]);
    const wanted = (repeated ? typed.text[0] : typed.text).toLocaleLowerCase();
    const items = shownItems(item.closest('[role="tree"]'));
    const from = items.indexOf(item) + (repeated || typed.text.length === 1 ? 1 : 0);
    for (let step = 0; step < items.length; ++step) {
      const candidate = items[(from + step) % items.length];
      const label = (candidate.querySelector(':scope > .label') || candidate).textContent.toLocaleLowerCase();
      if (label.startsWith(wanted)) return focusItem(candidate);
    }
  }

  // Arrow keys move, Right and Left open and close a node (or go to its first child and its
  // parent), Home and End go to the first and the last item shown, Enter opens a variant, a
  // letter goes to the next item that starts with it.
  function keyTree(event, openLeaf) {
    const item = event.target.closest('[role="treeitem"]');
    if (!item || event.altKey || event.ctrlKey || event.metaKey) return;
    const root = item.closest('[role="tree"]').firstElementChild;
    const parent = item.hasAttribute('aria-expanded');
    switch (event.key) {
    case 'ArrowDown': focusItem(nextItem(item)); break;
    case 'ArrowUp': focusItem(previousItem(item)); break;
    case 'ArrowRight':
      if (parent && !isOpen(item)) setOpen(item, true);
      else if (parent) focusItem(childItems(item)[0]);
      break;
    case 'ArrowLeft':
      if (parent && isOpen(item)) setOpen(item, false);
      else focusItem(parentItem(item));
      break;
    case 'Home': focusItem(root); break;
    case 'End': focusItem(lastShown(root)); break;
    case 'Enter':
    case ' ':
      if (item.classList.contains('leaf')) openLeaf(item.dataset.file);
      else setOpen(item, !isOpen(item));
      break;
    default:
      if (event.key.length !== 1 || event.key === ' ') return;
      typeAhead(item, event.key);
    }
    event.preventDefault();
  }

  // A click opens a variant, or opens or closes the node whose name was clicked.
  function clickTree(event, openLeaf) {
    const item = event.target.closest('[role="treeitem"]');
    if (!item) return;
    if (item.classList.contains('leaf')) {
      focusItem(item);
      openLeaf(item.dataset.file);
    } else if (event.target.closest('.label')) {
      focusItem(item);
      setOpen(item, !isOpen(item));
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

  Object.assign(window.Tallyscope, {listFolder, ownFiles, readDroppedFolder, keyTree, clickTree});
})();
