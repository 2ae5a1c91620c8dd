// The Tallyscope page's Variant Table: one row per variant of the listed folder and of the
// opened files, from the core's table (its rows, columns, order, criteria and CSV are the
// core's, as `tallyscope-report --csv --where` has them). A big table draws only the rows in
// sight; the keyboard walks it as the ARIA grid pattern has it.
'use strict';

(() => {
  const {$, state, element, download} = window.Tallyscope;
  const ROWS_AROUND = 12; // rows drawn beyond those in sight, so that scrolling shows no gap

  const view = {
    columns: [],     // the core's: {id, heading, numeric}
    shown: new Int32Array(0), // the ids of the rows shown, in order
    sortColumn: -1,
    descending: false,
    selected: new Set(), // ids
    anchor: -1,      // the row a Shift+click selects from, by its place in shown
    active: {row: -1, column: 0}, // the cell that takes the keyboard; row -1 is the headings
    rowHeight: 0,
    drawn: {first: 0, last: -1},
  };

  // The grid's columns: the selection and mark, then the core's.
  const columnCount = () => view.columns.length + 1;

  function setUpTable() {
    view.columns = state.core.VariantTable.columns();
    const help = state.core.VariantTable.help();
    $('criteria').title = help;
    $('criteria-help').textContent = help;
    const head = element('tr', {'aria-rowindex': '1'},
      element('th', {role: 'columnheader', scope: 'col', class: 'pick', tabindex: '-1'},
              element('span', {class: 'visually-hidden'}, 'Selected and marks')));
    view.columns.forEach((column, i) => {
      head.append(element('th', {role: 'columnheader', scope: 'col', tabindex: '-1', 'data-column': String(i),
                                 class: column.numeric ? 'numeric' : ''}, column.heading));
    });
    $('variant-grid').tHead.replaceChildren(head);
    $('variant-grid').setAttribute('aria-colcount', String(columnCount()));
    setActiveCell(-1, 0, false);
  }

  // ---- what is shown ------------------------------------------------------------------------

  // The rows changed (a folder listed, a file opened or closed): shown again, the criteria,
  // the sort and the selection kept.
  function refreshTable() {
    view.shown = state.table.shown();
    const still = new Set(view.shown);
    for (const id of view.selected)
      if (!still.has(id)) view.selected.delete(id);
    drawRows(true);
    window.Tallyscope.tableChanged();
  }

  function countText() {
    const total = state.table.rowCount();
    return view.shown.length === total ? `${total} variant${total === 1 ? '' : 's'}`
                                       : `${view.shown.length} of ${total} variants`;
  }

  function applyCriteria() {
    const text = $('criteria').value;
    const errors = state.table.setCriteria(text);
    view.shown = state.table.shown();
    showCriteriaErrors(text, errors);
    // What is selected and filtered out is not compared.
    const still = new Set(view.shown);
    for (const id of view.selected)
      if (!still.has(id)) view.selected.delete(id);
    drawRows(true);
  }

  // The terms the core could not read, marked in a copy of the line, and why.
  function showCriteriaErrors(text, errors) {
    const input = $('criteria');
    const box = $('criteria-errors');
    input.toggleAttribute('aria-invalid', errors.length > 0);
    if (!errors.length) {
      box.replaceChildren();
      box.hidden = true;
      return;
    }
    const echo = element('p', {class: 'criteria-echo', 'aria-hidden': 'true'});
    let at = 0;
    for (const error of errors) {
      echo.append(text.slice(at, error.start), element('mark', {}, text.slice(error.start, error.end)));
      at = error.end;
    }
    echo.append(text.slice(at));
    const list = element('ul', {}, ...errors.map((error) => element('li', {}, error.message)));
    box.replaceChildren(echo, list);
    box.hidden = false;
  }

  function sortBy(column) {
    view.descending = view.sortColumn === column ? !view.descending : false;
    view.sortColumn = column;
    state.table.sortBy(column, view.descending);
    view.shown = state.table.shown();
    for (const th of $('variant-grid').tHead.rows[0].cells) {
      const at = Number(th.dataset.column ?? -1);
      if (at === column) th.setAttribute('aria-sort', view.descending ? 'descending' : 'ascending');
      else th.removeAttribute('aria-sort');
    }
    drawRows(true);
  }

  // ---- drawing only the rows in sight ------------------------------------------------------

  function rowElement(id, place) {
    const info = state.table.rowInfo(id);
    const selected = view.selected.has(id);
    const row = element('tr', {'aria-rowindex': String(place + 2), 'aria-selected': String(selected),
                               'data-id': String(id), class: info.readable ? '' : 'unreadable'});
    const pick = element('td', {class: 'pick', tabindex: '-1'}, element('span', {class: 'check', 'aria-hidden': 'true'}));
    if (info.warns) pick.append(element('span', {class: 'mark'}, element('span', {class: 'visually-hidden'}, 'Marked')));
    row.append(pick);
    state.table.cells(id).forEach((text, i) => {
      row.append(element('td', {tabindex: '-1', class: view.columns[i].numeric ? 'numeric' : ''}, text));
    });
    return row;
  }

  function drawRows(force) {
    const scroller = $('table-scroll');
    const body = $('variant-grid').tBodies[0];
    const count = view.shown.length;
    $('variant-grid').setAttribute('aria-rowcount', String(count + 1));
    $('table-count').textContent = countText();
    // As many as the core's compare takes.
    $('compare-selected').disabled = view.selected.size < state.core.compareFewest ||
                                     view.selected.size > state.core.compareMost;
    const height = view.rowHeight || 24;
    const headHeight = $('variant-grid').tHead.offsetHeight;
    const first = Math.max(0, Math.floor((scroller.scrollTop - headHeight) / height) - ROWS_AROUND);
    const inSight = Math.ceil(scroller.clientHeight / height) + 2 * ROWS_AROUND;
    const last = Math.min(count - 1, first + inSight);
    if (!force && first === view.drawn.first && last === view.drawn.last) return;
    const hadFocus = $('variant-grid').contains(document.activeElement);
    // Set through the style object: the page's policy forbids style attributes.
    const spacer = (rowsHeld) => {
      const tr = element('tr', {class: 'spacer', 'aria-hidden': 'true'});
      tr.style.height = `${rowsHeld * height}px`;
      return tr;
    };
    const rows = [spacer(first)];
    for (let place = first; place <= last; ++place)
      rows.push(rowElement(view.shown[place], place));
    rows.push(spacer(Math.max(0, count - 1 - last)));
    body.replaceChildren(...rows);
    view.drawn = {first, last};
    if (!count)
      body.append(element('tr', {}, element('td', {colspan: String(columnCount()), class: 'empty'},
                                            state.table.rowCount() ? 'No variant meets the criteria' : 'No variants')));
    if (!view.rowHeight && last >= first)
      view.rowHeight = rows[1].getBoundingClientRect().height || 24;
    // The keyboard's cell, on a row still shown, or the headings.
    const row = Math.min(view.active.row, count - 1);
    setActiveCell(row, view.active.column, hadFocus);
  }

  // ---- the keyboard (the ARIA grid pattern) and the mouse ------------------------------------

  function cellAt(row, column) {
    if (row < 0) return $('variant-grid').tHead.rows[0].cells[column];
    const tr = $('variant-grid').tBodies[0].querySelector(`tr[aria-rowindex="${row + 2}"]`);
    return tr ? tr.cells[column] : null;
  }

  // One cell of the grid is in the page's tab order: the one the keyboard was last on.
  function setActiveCell(row, column, focus) {
    const previous = $('variant-grid').querySelector('[tabindex="0"]');
    if (previous) previous.setAttribute('tabindex', '-1');
    view.active = {row, column};
    let cell = cellAt(row, column);
    if (!cell && focus) {
      scrollToRow(row);
      cell = cellAt(row, column);
    }
    (cell || cellAt(-1, column)).setAttribute('tabindex', '0');
    if (focus && cell) cell.focus({preventScroll: false});
  }

  function scrollToRow(row) {
    const scroller = $('table-scroll');
    const height = view.rowHeight || 24;
    const headHeight = $('variant-grid').tHead.offsetHeight;
    const top = row * height;
    if (top < scroller.scrollTop)
      scroller.scrollTop = top;
    else if (top + height + headHeight > scroller.scrollTop + scroller.clientHeight)
      scroller.scrollTop = top + height + headHeight - scroller.clientHeight;
    drawRows(false);
  }

  function toggleSelected(place) {
    const id = view.shown[place];
    if (view.selected.has(id)) view.selected.delete(id);
    else view.selected.add(id);
    view.anchor = place;
    drawRows(true);
  }

  // Type-ahead: the letters typed within a moment go to the next row whose cell in the
  // keyboard's column (the first of the core's from the selection's) starts with them.
  const typed = {text: '', at: 0};
  const TYPING_PAUSE = 700; // ms

  function typeAhead(key) {
    const now = Date.now();
    typed.text = now - typed.at > TYPING_PAUSE ? key : typed.text + key;
    typed.at = now;
    const wanted = typed.text.toLocaleLowerCase();
    const {row, column} = view.active;
    const cell = Math.max(1, column) - 1;
    const count = view.shown.length;
    // A first letter looks past the row the keyboard is on; more letters may stay on it.
    const from = Math.max(0, row + (typed.text.length === 1 ? 1 : 0));
    for (let step = 0; step < count; ++step) {
      const place = (from + step) % count;
      if (state.table.cells(view.shown[place])[cell].toLocaleLowerCase().startsWith(wanted)) {
        setActiveCell(place, Math.max(1, column), true);
        return;
      }
    }
  }

  // Arrow keys move a cell, Home and End to the row's ends (with Ctrl, the table's), Page Up
  // and Page Down by what is in sight; Enter on a heading sorts by it, on a row opens its
  // variant; Space selects a row for Compare Selected or leaves it; letters go to a row.
  function keyGrid(event) {
    const {row, column} = view.active;
    const last = view.shown.length - 1;
    const page = Math.max(1, Math.floor($('table-scroll').clientHeight / (view.rowHeight || 24)) - 1);
    let to = null;
    switch (event.key) {
    case 'ArrowDown': to = [Math.min(last, row + 1), column]; break;
    case 'ArrowUp': to = [Math.max(-1, row - 1), column]; break;
    case 'ArrowRight': to = [row, Math.min(columnCount() - 1, column + 1)]; break;
    case 'ArrowLeft': to = [row, Math.max(0, column - 1)]; break;
    case 'Home': to = event.ctrlKey ? [Math.min(0, last), 0] : [row, 0]; break;
    case 'End': to = event.ctrlKey ? [last, columnCount() - 1] : [row, columnCount() - 1]; break;
    case 'PageDown': to = [Math.min(last, row + page), column]; break;
    case 'PageUp': to = [Math.max(row < 0 ? -1 : 0, row - page), column]; break;
    case 'Enter':
      if (row < 0 && column > 0) sortBy(column - 1);
      else if (row >= 0) openRow(view.shown[row]);
      break;
    case ' ':
      if (row >= 0) toggleSelected(row);
      else if (column > 0) sortBy(column - 1);
      break;
    default:
      if (event.key.length !== 1 || event.ctrlKey || event.altKey || event.metaKey) return;
      typeAhead(event.key);
    }
    event.preventDefault();
    if (to) setActiveCell(to[0], to[1], true);
  }

  function placeOf(tr) {
    return Number(tr.getAttribute('aria-rowindex')) - 2;
  }

  // A click selects its row alone (Ctrl or Cmd: adds it or takes it away; Shift: the rows
  // from the last one clicked); a click on a heading sorts; a double click opens the variant.
  function clickGrid(event) {
    const cell = event.target.closest('td, th');
    if (!cell) return;
    const tr = cell.parentElement;
    if (cell.tagName === 'TH') {
      if (cell.dataset.column !== undefined) sortBy(Number(cell.dataset.column));
      setActiveCell(-1, cell.cellIndex, true);
      return;
    }
    if (!tr.dataset.id) return;
    const place = placeOf(tr);
    if (event.shiftKey && view.anchor >= 0) {
      const [from, to] = [Math.min(view.anchor, place), Math.max(view.anchor, place)];
      for (let at = from; at <= to; ++at) view.selected.add(view.shown[at]);
    } else if (event.ctrlKey || event.metaKey || cell.classList.contains('pick')) {
      toggleSelected(place);
      setActiveCell(place, cell.cellIndex, true);
      return;
    } else {
      view.selected = new Set([view.shown[place]]);
      view.anchor = place;
    }
    view.active = {row: place, column: cell.cellIndex};
    drawRows(true);
    setActiveCell(place, cell.cellIndex, true);
  }

  function openRow(id) {
    const info = state.table.rowInfo(id);
    if (info) window.Tallyscope.openTableRow(info);
  }

  // The selected rows in the order shown, for Compare Selected.
  const selectedInOrder = () => [...view.shown].filter((id) => view.selected.has(id));

  function wireTable() {
    $('criteria').addEventListener('input', applyCriteria);
    $('criteria-help-toggle').addEventListener('click', () => {
      const help = $('criteria-help');
      help.hidden = !help.hidden;
      $('criteria-help-toggle').setAttribute('aria-expanded', String(!help.hidden));
    });
    $('table-scroll').addEventListener('scroll', () => drawRows(false), {passive: true});
    $('variant-grid').addEventListener('keydown', keyGrid);
    $('variant-grid').addEventListener('click', clickGrid);
    $('variant-grid').addEventListener('dblclick', (event) => {
      const tr = event.target.closest('tr[data-id]');
      if (tr) openRow(Number(tr.dataset.id));
    });
    $('variant-grid').addEventListener('focusin', (event) => {
      const cell = event.target.closest('td, th');
      if (cell && cell.tabIndex >= -1 && cell.parentElement.hasAttribute('aria-rowindex'))
        view.active = {row: Number(cell.parentElement.getAttribute('aria-rowindex')) - 2, column: cell.cellIndex};
    });
    $('download-csv').addEventListener('click', () => download('variants.csv', state.table.csv(), 'text/csv'));
    $('compare-selected').addEventListener('click', () => window.Tallyscope.openCompare(
      selectedInOrder().map((id) => state.table.rowInfo(id))));
  }

  Object.assign(window.Tallyscope, {setUpTable, refreshTable, drawTableRows: drawRows, wireTable});
})();
