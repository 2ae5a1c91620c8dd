// The Tallyscope page's Compare Selected: the core's comparison laid out as the desktop's
// compare window lays it out: the report's rows aligned, the armour by location and the
// critical slots that differ, each differing figure marked where the core says it differs.
'use strict';

(() => {
  const {element} = window.Tallyscope;
  const letter = (side) => String.fromCharCode(65 + side);

  // A cell of a figure; one the core marks as differing is highlighted and says so to a
  // screen reader too.
  function figure(text, differs, numeric) {
    const cell = element('td', {class: `${numeric ? 'numeric' : ''}${differs ? ' differs' : ''}`}, text);
    if (differs) cell.append(element('span', {class: 'visually-hidden'}, ' (differs)'));
    return cell;
  }

  function headings(first, perSide, last, sides) {
    const top = element('tr', {}, element('th', {scope: 'col', rowspan: '2'}, first));
    const below = element('tr');
    for (let side = 0; side < sides; ++side) {
      top.append(element('th', {scope: 'colgroup', colspan: String(perSide.length)}, letter(side)));
      for (const heading of perSide)
        below.append(element('th', {scope: 'col', class: heading === 'Detail' ? '' : 'numeric'}, heading));
    }
    top.append(element('th', {scope: 'col', rowspan: '2'}, last));
    return element('thead', {}, top, below);
  }

  function rowsTable(result) {
    const sides = result.sides.length;
    const body = element('tbody');
    for (const row of result.rows) {
      if (row.kind === 'heading') {
        body.append(element('tr', {class: 'section'},
                            element('th', {scope: 'colgroup', colspan: String(2 + 3 * sides)}, row.label)));
        continue;
      }
      const tr = element('tr', {class: row.differs ? 'differs' : ''}, element('th', {scope: 'row'}, row.label));
      for (const cell of row.cells) {
        if (!cell) {
          tr.append(element('td', {}, '-'), element('td'), element('td'));
          continue;
        }
        tr.append(figure(cell.detail, cell.detailDiffers, false), figure(cell.tons, cell.tonsDiffers, true),
                  figure(cell.slots, cell.slotsDiffers, true));
      }
      tr.append(element('td', {class: 'difference'}, row.difference));
      body.append(tr);
    }
    const difference = sides === 2 ? 'Difference (A to B)' : 'Difference';
    return element('table', {class: 'compare-rows'}, element('caption', {}, 'Loadout'),
                   headings('Item', ['Detail', 'Tons', 'Crits'], difference, sides), body);
  }

  function armourTable(result) {
    const sides = result.sides.length;
    const body = element('tbody');
    for (const row of result.armour) {
      const tr = element('tr', {class: row.differs ? 'differs' : ''}, element('th', {scope: 'row'}, row.location));
      for (const cell of row.cells)
        tr.append(figure(cell.front, cell.frontDiffers, true), figure(cell.rear, cell.rearDiffers, true),
                  figure(cell.max, cell.maxDiffers, true));
      tr.append(element('td', {class: 'difference'}, row.difference));
      body.append(tr);
    }
    return element('table', {class: 'compare-armour'}, element('caption', {}, 'Armour'),
                   headings('Location', ['Front', 'Rear', 'Max'], 'Difference', sides), body);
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
                          ...slot.texts.map((text) => figure(text, true, false))));
    }
    return element('table', {class: 'compare-slots'}, element('caption', {}, 'Critical slots'),
                   element('thead', {}, head), body);
  }

  // The comparison's view: who is compared, its three tables and the verdict.
  function renderCompare(result) {
    const sides = element('ul', {class: 'compare-sides'}, ...result.sides.map((side, i) =>
      element('li', {}, element('strong', {}, `${letter(i)}: ${side.title}`), ` ${side.chassis}, ${side.variant}`)));
    const verdict = element('p', {class: 'compare-verdict', role: 'status'},
                            result.same ? 'The same: every figure, group and slot is equal.'
                                        : 'Different: the highlighted figures differ.');
    return [sides, rowsTable(result), armourTable(result), slotsTable(result), verdict];
  }

  Object.assign(window.Tallyscope, {renderCompare});
})();
