// Writes the core as one script: emscripten's loader with the .wasm inside it, gzipped and
// then base64, unpacked by the browser's own DecompressionStream before the loader starts.
// One file, because a page opened from the disk may fetch no .wasm; gzipped first, because
// base64 of the bare .wasm left the download half as big again as the .wasm gzipped.
//   node embed-wasm.js LOADER.js CORE.wasm OUT.js
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');

const [loaderFile, wasmFile, outFile] = process.argv.slice(2);
const loader = fs.readFileSync(loaderFile, 'utf8');
const packed = zlib.gzipSync(fs.readFileSync(wasmFile), {level: 9}).toString('base64');

// The loader's TallyscopeCore(options) is wrapped: the same call, the same promise of the
// core, given the unpacked .wasm as its wasmBinary so that it fetches nothing.
const unpack = `
(() => {
  const load = TallyscopeCore;
  const packed = '${packed}';
  async function unpacked() {
    const text = atob(packed);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip')).getReader();
    const parts = [];
    let size = 0;
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      parts.push(part.value);
      size += part.value.length;
    }
    const wasm = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      wasm.set(part, at);
      at += part.length;
    }
    return wasm;
  }
  TallyscopeCore = (options = {}) => unpacked().then((wasmBinary) => load({...options, wasmBinary}));
  if (typeof module === 'object' && module.exports) module.exports = TallyscopeCore;
})();
`;
fs.writeFileSync(outFile, loader + unpack);
