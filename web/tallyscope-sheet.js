// The record sheet of the Tallyscope page. Every figure, text and place comes from the core's
// sheet (what `tallyscope-report --json` prints): the boxes' lines and grid, the facts, the
// runs of slots and the notes' severities; this script only lays them out.
'use strict';

(() => {
  const {$, state, element, svgElement} = window.Tallyscope;
  // The diagram's units: a box's width, the room between two boxes, one row of the core's
  // grid (a line of text).
  const BOX_WIDTH = 56;
  const BOX_GAP = 4;
  const ROW = 13;

  // summaries: each location's figures in a sentence, in the sheet's order of locations.
  function renderSheet(sheet, summaries) {
    renderDiagram(sheet, summaries);
    renderFigures(sheet);
    renderSlots(sheet);
    renderGroups(sheet);
  }

  const locationById = (sheet, id) => sheet.locations.find((location) => location.id === id);

  // Each location a group named by its figures (its <title>, which is also its tooltip), so
  // that a screen reader reads the diagram box by box.
  function renderDiagram(sheet, summaries) {
    const grid = sheet.diagram;
    const svg = svgElement('svg', {viewBox: `0 0 ${grid.columns * (BOX_WIDTH + BOX_GAP) - BOX_GAP} ${grid.rows * ROW}`,
                                   role: 'group', class: 'diagram', 'aria-label': 'Armour by location'});
    svg.addEventListener('keydown', keyDiagram);
    for (const cell of grid.cells) {
      const index = sheet.locations.findIndex((location) => location.id === cell.location);
      const location = sheet.locations[index];
      const x = cell.column * (BOX_WIDTH + BOX_GAP);
      const y = cell.row * ROW;
      const height = cell.rowSpan * ROW;
      // One box at a time is in the tab order (the head first); the arrow keys walk the rest.
      const group = svgElement('g', {class: `location${location.overMax ? ' over' : ''}`, 'data-location': location.id,
                                     'data-index': index, role: 'group', tabindex: index === 0 ? 0 : -1});
      group.append(svgElement('title', {}, summaries[index]));
      group.append(svgElement('rect', {class: 'shape', x, y, width: BOX_WIDTH, height, rx: 5}));
      // The fill rises with the armour against its maximum; over it, the whole box warns.
      const filled = (height - 2) * (location.overMax ? 1 : location.fill);
      if (filled > 0)
        group.append(svgElement('rect', {class: 'fill', x: x + 1, y: y + height - 1 - filled,
                                         width: BOX_WIDTH - 2, height: filled, rx: 4}));
      const top = y + height / 2 - 2 * ROW + ROW * 0.75;
      location.box.forEach((text, i) => {
        const kind = i === 0 ? 'id' : i === 3 ? 'max' : 'figure';
        group.append(svgElement('text', {x: x + BOX_WIDTH / 2, y: top + i * ROW, class: kind, 'aria-hidden': 'true'},
                                text));
      });
      svg.append(group);
    }
    $('diagram').replaceChildren(svg);
    $('diagram-legend').textContent = grid.legend;
  }

  const DIAGRAM_STEPS = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3};

  // The arrow keys go to the nearest box that way, as the core walks the diagram; Home and End
  // to the first and the last location in file order.
  function keyDiagram(event) {
    const from = event.target.closest('g.location');
    if (!from || event.altKey || event.ctrlKey || event.metaKey) return;
    const index = Number(from.dataset.index);
    const groups = [...from.ownerSVGElement.querySelectorAll('g.location')].sort(
      (a, b) => a.dataset.index - b.dataset.index);
    let to;
    if (event.key in DIAGRAM_STEPS) to = state.core.diagramStep(index, DIAGRAM_STEPS[event.key]);
    else if (event.key === 'Home') to = 0;
    else if (event.key === 'End') to = groups.length - 1;
    else return;
    event.preventDefault();
    from.setAttribute('tabindex', '-1');
    groups[to].setAttribute('tabindex', '0');
    groups[to].focus();
  }

  function renderFigures(sheet) {
    const table = $('figures');
    table.replaceChildren();
    for (const section of sheet.facts) {
      table.append(element('tr', {class: 'section'}, element('th', {colspan: '2', scope: 'colgroup'}, section.title)));
      for (const fact of section.facts) {
        table.append(element('tr', fact.warning ? {class: 'warning'} : {},
                             element('th', {scope: 'row'}, fact.label), element('td', {}, fact.value)));
      }
    }
  }

  function slotTable(location) {
    const table = element('table', {class: 'slots', 'data-location': location.id});
    table.append(element('caption', {}, element('span', {}, location.name), element('span', {class: 'id'}, location.id)));
    // Headings a screen reader reads with each cell; the block's look needs them not.
    table.append(element('thead', {class: 'visually-hidden'}, element('tr', {},
      element('th', {scope: 'col'}, 'Slot'), element('th', {scope: 'col'}, 'Item'))));
    const body = element('tbody');
    // A full location's slots in their two halves, ruled apart as on the desktop and paper.
    const slots = location.slotRuns.reduce((count, run) => count + run.length, 0);
    const half = slots === state.core.slotsPerLocation ? slots / 2 : -1;
    // A run over several slots gets one cell across them.
    for (const run of location.slotRuns) {
      for (let row = 0; row < run.length; ++row) {
        const tr = element('tr', run.first + row === half ? {class: 'half'} : {},
                           element('th', {scope: 'row'}, String(run.first + row + 1)));
        if (row === 0) {
          const kind = run.kind === 'named' ? (run.length > 1 ? 'spanning' : '') : run.kind;
          const cell = element('td', {class: kind}, run.name);
          if (run.length > 1) cell.rowSpan = run.length;
          tr.append(cell);
        }
        body.append(tr);
      }
    }
    if (!location.slotRuns.length)
      body.append(element('tr', {}, element('td', {class: 'empty', colspan: '2'}, 'no slots')));
    table.append(body);
    return table;
  }

  function renderSlots(sheet) {
    const columns = sheet.slotTable.map((ids) =>
      element('div', {class: 'slot-column'}, ...ids.map((id) => slotTable(locationById(sheet, id)))));
    $('slots').replaceChildren(...columns);
  }

  // The core's weapons table as it stands: its title, headings, rows and the text for none.
  function renderGroups(sheet) {
    const {title, columns, rows, empty} = sheet.weaponsTable;
    const table = $('groups');
    table.replaceChildren(element('caption', {}, title));
    table.append(element('tr', {}, ...columns.map(
      (column) => element('th', {scope: 'col', class: column.align}, column.heading))));
    for (const [name, ...figures] of rows) {
      table.append(element('tr', {}, element('th', {scope: 'row'}, name),
        ...figures.map((text, i) => element('td', {class: columns[i + 1].align}, text))));
    }
    if (!rows.length)
      table.append(element('tr', {}, element('td', {colspan: String(columns.length), class: 'empty'}, empty)));
  }

  function renderNotes(notes) {
    const list = $('notes');
    list.replaceChildren();
    if (!notes.length) {
      list.append(element('li', {class: 'none'}, 'No construction notes'));
      return;
    }
    for (const note of notes) {
      list.append(element('li', {class: `note ${note.severity}`, 'data-id': note.id},
        element('span', {class: 'where'}, note.location || ''),
        element('span', {class: 'text'}, note.text),
        element('code', {class: 'id'}, note.id)));
    }
  }

  Object.assign(window.Tallyscope, {renderSheet, renderNotes});
})();
