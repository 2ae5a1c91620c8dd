// The Tallyscope page's Compare Selected: the core's comparison laid out as the desktop's
// compare window lays it out: the report's rows aligned, the armour by location and the
// critical slots that differ, each differing figure marked where the core says it differs.
// Two side by side have a difference column; more have one column set per variant, each
// figure marked where it differs from A's and saying how in its tooltip.
'use strict';

(() => {
  const {element} = window.Tallyscope;
  const letter = (side) => String.fromCharCode(65 + side);

  // The first of a variant's cells on a row, where its column set begins.
  const setStart = (cell) => {
    cell.classList.add('set');
    return cell;
  };

  // A cell of a figure; one the core marks as differing is highlighted and says so to a
  // screen reader too, with how it differs from A's when there is no difference column.
  function figure(text, differs, numeric, fromA = '') {
    const cell = element('td', {class: `${numeric ? 'numeric' : ''}${differs ? ' differs' : ''}`}, text);
    if (!differs) return cell;
    if (fromA) cell.title = `From A: ${fromA}`;
    cell.append(element('span', {class: 'visually-hidden'}, fromA ? ` (differs from A: ${fromA})` : ' (differs)'));
    return cell;
  }

  // Two heading rows: each variant's letter over its columns, and the columns; `last` is the
  // difference column's heading, none with more than two.
  function headings(first, perSide, last, sides) {
    const top = element('tr', {}, element('th', {scope: 'col', rowspan: '2'}, first));
    const below = element('tr');
    for (let side = 0; side < sides; ++side) {
      top.append(element('th', {scope: 'colgroup', colspan: String(perSide.length), class: 'set'}, letter(side)));
      perSide.forEach((heading, i) => below.append(element('th', {
        scope: 'col', class: `${heading === 'Detail' ? '' : 'numeric'}${i ? '' : ' set'}`}, heading)));
    }
    if (last) top.append(element('th', {scope: 'col', rowspan: '2'}, last));
    return element('thead', {}, top, below);
  }

  function rowsTable(result) {
    const sides = result.sides.length;
    const two = sides === 2;
    const body = element('tbody');
    for (const row of result.rows) {
      if (row.kind === 'heading') {
        body.append(element('tr', {class: 'section'},
                            element('th', {scope: 'colgroup', colspan: String((two ? 2 : 1) + 3 * sides)}, row.label)));
        continue;
      }
      const tr = element('tr', {class: row.differs ? 'differs' : ''}, element('th', {scope: 'row'}, row.label));
      for (const cell of row.cells) {
        const fromA = two ? '' : cell.difference;
        if (!cell.present) {
          tr.append(setStart(figure('-', cell.detailDiffers, false, fromA)), element('td'), element('td'));
          continue;
        }
        tr.append(setStart(figure(cell.detail, cell.detailDiffers, false, fromA)),
                  figure(cell.tons, cell.tonsDiffers, true, fromA), figure(cell.slots, cell.slotsDiffers, true, fromA));
      }
      if (two) tr.append(element('td', {class: 'difference'}, row.difference));
      body.append(tr);
    }
    return element('table', {class: 'compare-rows'}, element('caption', {}, 'Loadout'),
                   headings('Item', ['Detail', 'Tons', 'Crits'], two ? 'Difference (A to B)' : '', sides), body);
  }

  function armourTable(result) {
    const sides = result.sides.length;
    const two = sides === 2;
    const body = element('tbody');
    for (const row of result.armour) {
      const tr = element('tr', {class: row.differs ? 'differs' : ''}, element('th', {scope: 'row'}, row.location));
      for (const cell of row.cells) {
        const fromA = two ? '' : cell.difference;
        tr.append(setStart(figure(cell.front, cell.frontDiffers, true, fromA)),
                  figure(cell.rear, cell.rearDiffers, true, fromA), figure(cell.max, cell.maxDiffers, true, fromA));
      }
      if (two) tr.append(element('td', {class: 'difference'}, row.difference));
      body.append(tr);
    }
    return element('table', {class: 'compare-armour'}, element('caption', {}, 'Armour'),
                   headings('Location', ['Front', 'Rear', 'Max'], two ? 'Difference' : '', sides), body);
  }

  function slotsTable(result) {
    const sides = result.sides.length;
    const head = element('tr', {}, element('th', {scope: 'col'}, 'Critical slot'));
    for (let side = 0; side < sides; ++side)
      head.append(element('th', {scope: 'col'}, letter(side)));
    const body = element('tbody');
    if (!result.slots.length)
      body.append(element('tr', {}, element('td', {colspan: String(1 + sides)}, 'Every critical slot is the same.')));
    for (const slot of result.slots) {
      body.append(element('tr', {class: 'differs'}, element('th', {scope: 'row'}, slot.where),
                          ...slot.texts.map((text, side) => figure(text, slot.differs[side], false))));
    }
    return element('table', {class: 'compare-slots'}, element('caption', {}, 'Critical slots'),
                   element('thead', {}, head), body);
  }

  // The comparison's view: who is compared, its three tables and the verdict.
  function renderCompare(result) {
    const sides = element('ul', {class: 'compare-sides'}, ...result.sides.map((side, i) =>
      element('li', {}, element('strong', {}, `${letter(i)}: ${side.title}`), ` ${side.chassis}, ${side.variant}`)));
    const differ = result.sides.length === 2 ? 'Different: the highlighted figures differ.'
                                             : 'Different: the highlighted figures differ from A\'s.';
    const verdict = element('p', {class: 'compare-verdict', role: 'status'},
                            result.same ? 'The same: every figure, group and slot is equal.' : differ);
    return [sides, rowsTable(result), armourTable(result), slotsTable(result), verdict];
  }

  Object.assign(window.Tallyscope, {renderCompare});
})();
