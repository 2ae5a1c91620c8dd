// The web build's core against the native tallyscope-report on the core's property-test
// inputs (random, damaged and truncated files): the same verdict, the same terminal layout,
// the same report lines and the same JSON, so the page can never show another figure.
//   node --no-experimental-fetch core-vs-native.js WEB_CORPUS_PROGRAM TALLYSCOPE_CORE_JS WORKDIR
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const [corpusProgram, coreScript, workDir] = process.argv.slice(2);

// What `--raw` prints, as the page's decoded lines show it: bytes 0x80 to 0x9F by the game's
// code page (Windows-1252), written out here since this node decodes 'windows-1252' as
// Latin-1; the five bytes it leaves unassigned as '?', as the terminal's decoded modes show
// them; the other bytes as the code points of their value.
const FROM_0X80 = '\u20AC?\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152?\u017D?' +
                  '?\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153?\u017E\u0178';
const decodedRaw = (bytes) => Array.from(bytes, (byte) =>
  (byte >= 0x80 && byte < 0xA0 ? FROM_0X80[byte - 0x80] : String.fromCharCode(byte))).join('');

function readCorpus(file) {
  const data = fs.readFileSync(file);
  let at = 0;
  const field = () => {
    const length = data.readUInt32LE(at);
    const value = data.subarray(at + 4, at + 4 + length);
    at += 4 + length;
    return value;
  };
  const cases = [];
  while (at < data.length) {
    const name = field().toString('latin1');
    const bytes = new Uint8Array(field());
    const modes = {};
    for (const mode of ['text', 'raw', 'json'])
      modes[mode] = {status: Number(field().toString()), out: field()};
    cases.push({name, bytes, modes});
  }
  return cases;
}

test('the wasm core gives what the native tool prints, on every property-test input', async () => {
  fs.mkdirSync(workDir, {recursive: true});
  const corpusFile = path.join(workDir, 'corpus.bin');
  execFileSync(corpusProgram, [corpusFile, path.join(workDir, 'files')]);
  const cases = readCorpus(corpusFile);
  assert.equal(cases.length, 3000);

  const core = await require(path.resolve(coreScript))();
  let opened = 0;
  cases.forEach(({name, bytes, modes}, round) => {
    const where = `round ${round} (${name})`;
    const result = core.openVariant(name, bytes);
    assert.equal(result.ok, modes.text.status === 0, `${where}: opened`);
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
  });
  // Both verdicts were exercised.
  assert.ok(opened > 1000, `${opened} opened`);
  assert.ok(cases.length - opened > 100, `${cases.length - opened} refused`);
});
