// The web build's core against the native tallyscope-report on the core's property-test
// inputs (random, damaged and truncated files): the same verdict, the same terminal layout,
// the same report lines, the same JSON and the same link, so the page can never show another
// figure or share another design.
//   node --no-experimental-fetch core-vs-native.js WEB_CORPUS_PROGRAM TALLYSCOPE_CORE_JS WORKDIR
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const test = require('node:test');
const {makeCorpus} = require('./corpus');

const [corpusProgram, coreScript, workDir] = process.argv.slice(2);

// What `--raw` prints, as the page's decoded lines show it: bytes 0x80 to 0x9F by the game's
// code page (Windows-1252), written out here since this node decodes 'windows-1252' as
// Latin-1; the five bytes it leaves unassigned as '?', as the terminal's decoded modes show
// them; the other bytes as the code points of their value.
const FROM_0X80 = '\u20AC?\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152?\u017D?' +
                  '?\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153?\u017E\u0178';
const decodedRaw = (bytes) => Array.from(bytes, (byte) =>
  (byte >= 0x80 && byte < 0xA0 ? FROM_0X80[byte - 0x80] : String.fromCharCode(byte))).join('');

// Made once, for both tests below.
let corpus;
const corpusCases = () => (corpus ??= makeCorpus(corpusProgram, workDir));

test('the wasm core gives what the native tool prints, on every property-test input', async () => {
  const cases = corpusCases();
  assert.equal(cases.length, 3000);

  const core = await require(path.resolve(coreScript))();
  let opened = 0;
  let linked = 0;
  cases.forEach(({name, bytes, modes}, round) => {
    const where = `round ${round} (${name})`;
    const result = core.openVariant(name, bytes);
    assert.equal(result.ok, modes.text.status === 0, `${where}: opened`);
    // The link the page's Copy link makes, read back; none where the tool makes none.
    const made = core.makeLink(name, bytes.subarray(0, core.mekMaxUsedSize));
    if (modes.link.status === 0) {
      ++linked;
      assert.equal(`#${made.fragment}\n`, modes.link.out.toString('latin1'), `${where}: link`);
      const read = core.readLink(`#${made.fragment}`);
      assert.deepEqual([read.status, read.fileName, [...read.bytes]],
                       ['variant', name, [...bytes.subarray(0, core.mekMaxUsedSize)]], `${where}: link read back`);
    } else {
      assert.ok(!made.fragment || !result.ok, `${where}: a link the tool does not make`);
    }
    if (!result.ok) {
      // The page says why as the terminal does.
      const refused = JSON.parse(modes.json.out.toString('utf8'));
      assert.equal(result.message, `${refused.error}: ${refused.reason}`, `${where}: refusal`);
      return;
    }
    ++opened;
    // The terminal's layout is UTF-8; --raw keeps the file's bytes, which the page decodes.
    assert.equal(result.text, modes.text.out.toString('utf8'), `${where}: terminal layout`);
    assert.equal(result.lines.map((line) => `${line}\n`).join(''), decodedRaw(modes.raw.out),
                 `${where}: report lines`);
    assert.equal(modes.json.status, 0, `${where}: native --json`);
    assert.equal(`${result.json}\n`, modes.json.out.toString('utf8'), `${where}: JSON`);
    // Copy As's texts hold the terminal's layout whole, in a fenced block and in [code].
    if (round % 25 === 0) {
      const markdown = core.copyText(name, bytes, 'markdown');
      assert.ok(markdown.ok && markdown.text.includes(`\n${modes.text.out.toString('utf8')}\``), `${where}: Markdown`);
      const bbcode = core.copyText(name, bytes, 'bbcode');
      const escaped = modes.text.out.toString('utf8').replaceAll('[', '[\u200B');
      assert.ok(bbcode.ok && bbcode.text.includes(`[code]\n${escaped}[/code]\n`), `${where}: BBCode`);
    }
  });
  assert.equal(core.copyText('atl1.mek', new Uint8Array(400), 'html').ok, false);
  // Both verdicts were exercised.
  assert.ok(opened > 1000, `${opened} opened`);
  assert.ok(cases.length - opened > 100, `${cases.length - opened} refused`);
  assert.ok(linked > 500 && linked < opened, `${linked} of ${opened} linked`);
});

test('compares from two up to compareMost variants, damaged ones too, each held to the first', async () => {
  const core = await require(path.resolve(coreScript))();
  const most = core.compareMost;
  const cases = [];
  for (const {name, bytes} of corpusCases()) {
    if (cases.length > most) break;
    if (core.openVariant(name, bytes).ok) cases.push({name, bytes});
  }
  assert.equal(most, 6);
  const take = (count) => {
    const some = cases.slice(0, count);
    return core.compareFiles(some.map((c) => c.name), some.map((c) => c.bytes));
  };
  for (const refused of [1, most + 1])
    assert.deepEqual(take(refused), {ok: false, message: `Compare takes 2 to ${most} variants`}, `${refused}`);
  const result = take(most);
  assert.ok(result.ok, result.message);
  assert.equal(result.sides.length, most);
  assert.equal(result.same, false, 'the marks below are put to the test');
  for (const row of result.rows.filter((r) => r.kind !== 'heading')) {
    assert.equal(row.cells.length, most, row.label);
    const [first, ...others] = row.cells;
    assert.ok(!first.detailDiffers && !first.tonsDiffers && !first.slotsDiffers && !first.difference, row.label);
    // A row is marked where one of its cells is, and a marked cell says how it differs.
    const marked = others.filter((cell) => cell.detailDiffers || cell.tonsDiffers || cell.slotsDiffers);
    assert.equal(row.differs, marked.length > 0, row.label);
    for (const cell of marked) assert.notEqual(cell.difference, '', row.label);
  }
  for (const location of result.armour) {
    assert.equal(location.cells.length, most);
    for (const cell of location.cells) {
      const marked = cell.frontDiffers || cell.rearDiffers || cell.maxDiffers;
      assert.equal(marked, cell.difference !== '', location.location);
    }
  }
  for (const slot of result.slots) assert.equal(slot.differs[0], false, slot.where);
});
