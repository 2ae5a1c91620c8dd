// In the page: the colours the browser computed for every text shown and what lies behind it
// (to reach 4.5:1), and for every mark (the tree's and the table's warning marks, the notes'
// marks, Compare's highlight edge, the armour boxes' edges and fill, the focus frame) and what
// lies around it (3:1). Gives the pairs, to be weighed by the core's formula (WCAG 2's).
'use strict';

module.exports = function contrastPairs() {
  const TEXT = 4.5;
  const MARK = 3;
  const parse = (colour) => {
    const [r, g, b, a = 1] = colour.match(/rgba?\([^)]*\)/)[0].match(/[\d.]+/g).map(Number);
    return [r, g, b, a];
  };
  const over = ([r, g, b, a], [br, bg, bb]) => [r * a + br * (1 - a), g * a + bg * (1 - a), b * a + bb * (1 - a), 1];
  // The colour behind an element: its own background and its ancestors', laid one on another.
  const behind = (node) => {
    const layers = [];
    for (let at = node; at && at.nodeType === 1; at = at.parentElement) {
      const colour = parse(getComputedStyle(at).backgroundColor);
      if (colour[3] > 0) layers.push(colour);
      if (colour[3] === 1) break;
    }
    let colour = [255, 255, 255, 1];
    for (const layer of layers.reverse()) colour = over(layer, colour);
    return colour;
  };
  const shown = (node) => {
    if (node.closest('[hidden], .visually-hidden, :disabled, .copy-field')) return false;
    if (!node.getClientRects().length) return false;
    for (let at = node; at; at = at.parentElement)
      if (getComputedStyle(at).visibility === 'hidden' || Number(getComputedStyle(at).opacity) === 0) return false;
    return true;
  };
  const pairs = [];
  const need = (what, node, fg, bg, least) => {
    const colour = (c) => c.slice(0, 3).map(Math.round);
    pairs.push({what, where: node.id || node.getAttribute('class') || node.tagName, fg: colour(over(fg, bg)),
                bg: colour(bg), least});
  };
  const variable = (name) => {
    const probe = document.body.appendChild(document.createElement('span'));
    probe.style.color = `var(${name})`;
    const colour = parse(getComputedStyle(probe).color);
    probe.remove();
    return colour;
  };

  // Text of the page's HTML.
  for (const node of document.body.querySelectorAll('*')) {
    if (node instanceof SVGElement) continue;
    const ownText = [...node.childNodes].some((child) => child.nodeType === 3 && child.textContent.trim());
    if (ownText && shown(node))
      need(`text "${node.textContent.trim().slice(0, 30)}"`, node, parse(getComputedStyle(node).color), behind(node), TEXT);
    // The marks drawn as generated content: the notes' and the sort's, the check of a row.
    for (const pseudo of ['::before', '::after']) {
      const style = getComputedStyle(node, pseudo);
      if (style.content === 'none' || style.content === 'normal' || style.content === '""' || !shown(node)) continue;
      const ground = parse(style.backgroundColor)[3] > 0 ? over(parse(style.backgroundColor), behind(node)) : behind(node);
      need(`mark ${pseudo} ${style.content}`, node, parse(style.color), ground, MARK);
    }
  }
  // The warning marks, on the row or the tree behind them.
  for (const mark of document.querySelectorAll('.warns > .mark, td > .mark'))
    if (shown(mark)) need('warning mark', mark, parse(getComputedStyle(mark).backgroundColor), behind(mark.parentElement), MARK);
  // Compare's highlight: its edge against the highlight and against the row.
  for (const cell of document.querySelectorAll('#compare td.differs')) {
    if (!shown(cell)) continue;
    const edge = parse(getComputedStyle(cell).boxShadow);
    need('differs edge on the highlight', cell, edge, behind(cell), MARK);
    need('differs edge on the row', cell, edge, behind(cell.parentElement), MARK);
  }
  // The armour boxes: edge and fill against the box and the sheet, text on either.
  for (const group of document.querySelectorAll('#diagram g.location')) {
    if (!shown(group)) continue;
    const sheet = behind(group.closest('#sheet'));
    const shape = group.querySelector('.shape');
    const box = over(parse(getComputedStyle(shape).fill), sheet);
    need('box edge', shape, parse(getComputedStyle(shape).stroke), sheet, MARK);
    const fill = group.querySelector('.fill');
    const grounds = [box];
    if (fill) {
      const level = over(parse(getComputedStyle(fill).fill), box);
      need('armour fill', fill, level, box, MARK);
      grounds.push(level);
    }
    for (const text of group.querySelectorAll('text'))
      for (const ground of grounds) need(`box text "${text.textContent}"`, text, parse(getComputedStyle(text).fill), ground, TEXT);
  }
  // The focus frame, on the page and on a panel.
  for (const ground of ['--page', '--panel', '--selected'])
    need(`focus frame on ${ground}`, document.body, variable('--accent'), variable(ground), MARK);
  return pairs;
};
