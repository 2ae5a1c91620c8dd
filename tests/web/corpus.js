// Reads what web-corpus (WebCorpus.cpp) writes: the property-test inputs, each with the native
// tool's exit status and stdout in every mode.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const MODES = ['text', 'raw', 'json', 'link'];

// Runs the corpus program into workDir (the first `rounds` inputs, all when not given) and
// returns [{name, bytes, modes: {text, raw, json, link: {status, out}}}].
function makeCorpus(corpusProgram, workDir, rounds) {
  fs.mkdirSync(workDir, {recursive: true});
  const file = path.join(workDir, 'corpus.bin');
  execFileSync(corpusProgram, [file, path.join(workDir, 'files'), ...(rounds ? [String(rounds)] : [])]);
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
    for (const mode of MODES)
      modes[mode] = {status: Number(field().toString()), out: field()};
    cases.push({name, bytes, modes});
  }
  return cases;
}

module.exports = {makeCorpus};
