// The web page in a real browser (the system's chromium, headless), used as a user uses it:
// files through the file button and by dropping, a folder through the folder button, a
// damaged and a random file, ?mek= links, links that carry a variant, Copy report and Print,
// the installed app (its manifest, its offline worker, files it is launched with). Every
// report is held to what the native tallyscope-report prints, byte for byte, and no request
// may leave the site.
//   node page-test.js SITE_DIR TALLYSCOPE_REPORT SAMPLES_DIR WORKDIR WEB_CORPUS CODE_PAGE_VARIANT
//                     CONTRAST_RATIO
'use strict';
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const stream = require('node:stream');
const {after, before, describe, it} = require('node:test');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');
const {makeCorpus} = require('./corpus');

const [siteDir, reportTool, samplesDir, workDir, corpusProgram, codePageVariant, contrastProgram] =
  process.argv.slice(2).map((arg) => path.resolve(arg));
const samples = fs.readdirSync(samplesDir).filter((name) => name.endsWith('.mek')).sort();

// What the terminal tool prints, in UTF-8.
function native(...args) {
  const run = spawnSync(reportTool, args, {encoding: 'utf8'});
  return {status: run.status, out: run.stdout, err: run.stderr};
}

let browser;
let server;
let serverOrigin;
const requests = []; // every URL any page of this run asked for
const serverLog = []; // every request line any server of this run was sent
const origins = []; // every server's origin

// The site as a static host serves it: files only, nothing outside the site's folder, and
// what is under /extra/ from `extra`. Every request is logged.
function serve(root, extra) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.mek': 'application/octet-stream',
                 '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json'};
  const log = [];
  const server = http.createServer((request, response) => {
    log.push(request.url);
    serverLog.push(request.url);
    const url = new URL(request.url, 'http://localhost');
    let [base, pathname] = [root, url.pathname];
    if (extra && pathname.startsWith('/extra/'))
      [base, pathname] = [extra, pathname.slice('/extra'.length)];
    let file = '';
    try {
      file = path.join(base, path.normalize(decodeURIComponent(pathname)));
    } catch (error) {
      // no valid percent-encoding: no such file
    }
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    stream.pipeline(fs.createReadStream(file), response, () => {}); // a client that stops reading ends it
  });
  server.log = log;
  return server;
}

async function listen(server) {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origins.push(`http://127.0.0.1:${server.address().port}`);
  return origins.at(-1);
}

async function openPage(url, context = browser.defaultBrowserContext(), beforeLoad = null) {
  const page = await context.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  page.on('request', (request) => requests.push(request.url()));
  // Script errors, what the browser reports (a request the page's policy blocked, say) and
  // any dialog: the page tells everything in itself.
  const errors = [];
  page.on('dialog', (dialog) => {
    errors.push(`a dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return page;
}

// What the record sheet shows, read from the page: the diagram's boxes (their texts, warnings
// and places), the facts, every slot (a cell across several slots counts for each) and the
// order of the slot blocks, the groups and the notes.
const sheetShown = (page) => page.evaluate(() => {
  const locations = [...document.querySelectorAll('#diagram g.location')].map((group) => {
    const shape = group.querySelector('rect.shape');
    return {
      id: group.dataset.location,
      texts: [...group.querySelectorAll('text')].map((text) => text.textContent),
      over: group.classList.contains('over'),
      x: Number(shape.getAttribute('x')),
      y: Number(shape.getAttribute('y')),
    };
  });
  const slots = {};
  const slotOrder = [];
  for (const table of document.querySelectorAll('#slots table.slots')) {
    const names = [];
    for (const cell of table.querySelectorAll('td:not([colspan])'))
      for (let i = 0; i < cell.rowSpan; ++i) names.push(cell.textContent);
    slots[table.dataset.location] = names;
    slotOrder.push(table.dataset.location);
  }
  const groups = [...document.querySelectorAll('#groups tr')].slice(1).map(
    (row) => [...row.children].map((cell) => cell.textContent));
  const figures = [...document.querySelectorAll('#figures tr')].map(
    (row) => [...row.children].map((cell) => cell.textContent));
  const notes = [...document.querySelectorAll('#notes li.note')].map((item) => ({
    location: item.querySelector('.where').textContent || null,
    text: item.querySelector('.text').textContent,
    id: item.querySelector('.id').textContent,
    severity: ['breaks-rule', 'caution', 'damaged-file'].find((name) => item.classList.contains(name)),
  }));
  return {title: document.getElementById('title').textContent, locations, figures, slots, slotOrder, groups, notes,
          noNotes: !!document.querySelector('#notes li.none')};
});

// The boxes stand where the core's grid puts them: one column shares its left edge, one row
// its top, and a column further right is further right.
function assertPlacedByTheGrid(locations, diagram) {
  const cellOf = Object.fromEntries(diagram.cells.map((cell) => [cell.location, cell]));
  for (const a of locations) {
    for (const b of locations) {
      const [ca, cb] = [cellOf[a.id], cellOf[b.id]];
      if (ca.column === cb.column) assert.equal(a.x, b.x, `${a.id} and ${b.id} share a column`);
      if (ca.column < cb.column) assert.ok(a.x < b.x, `${a.id} left of ${b.id}`);
      if (ca.row === cb.row) assert.equal(a.y, b.y, `${a.id} and ${b.id} share a row`);
      if (ca.row < cb.row) assert.ok(a.y < b.y, `${a.id} above ${b.id}`);
    }
  }
}

// What the sheet must show, from `tallyscope-report --json`: the core's own figures.
function sheetExpected(file, name) {
  const sheet = JSON.parse(spawnSync(reportTool, ['--json', file], {encoding: 'utf8'}).stdout);
  return {
    title: `${sheet.variant} - ${name}`,
    locations: sheet.diagram.cells.map((cell) => {
      const location = sheet.locations.find((one) => one.id === cell.location);
      return {id: location.id, texts: location.box, over: location.overMax};
    }),
    figures: sheet.facts.flatMap((section) => [[section.title],
                                               ...section.facts.map((fact) => [fact.label, fact.value])]),
    slots: Object.fromEntries(sheet.locations.map((location) => [location.id, location.slots])),
    slotOrder: sheet.slotTable.flat(),
    groups: sheet.weaponsTable.rows,
    notes: sheet.notes.map(({location, text, id, severity}) => ({location, text, id, severity})),
    noNotes: sheet.notes.length === 0,
    diagram: sheet.diagram,
  };
}

// The page's sheet against the core's.
function assertSheet(shown, expected, name) {
  const {diagram, ...figures} = expected;
  assertPlacedByTheGrid(shown.locations, diagram);
  const withoutPlaces = {...shown, locations: shown.locations.map(({id, texts, over}) => ({id, texts, over}))};
  assert.deepEqual(withoutPlaces, figures, name);
}

// The Variant Tree as `tallyscope-report --tree` prints it: the root, each chassis indented by
// two spaces, each leaf by four.
const treeText = (page) => page.$$eval('#tree .root', (roots) => {
  const root = roots[0];
  const lines = [root.querySelector('.root-text').textContent];
  for (const node of root.querySelectorAll('.node')) {
    lines.push(`  ${node.querySelector('.label').textContent}`);
    for (const leaf of node.querySelectorAll('.leaf'))
      lines.push(`    ${leaf.textContent}`);
  }
  return lines.join('\n') + '\n';
});
// From the first chassis line on: the root shows the folder's path, which a browser never
// tells a page.
const belowRoot = (tree) => tree.slice(tree.indexOf('\n') + 1);

const fileUrl = pathToFileURL(path.join(siteDir, 'index.html')).href;
const report = (page) => page.$eval('#report', (pre) => pre.textContent);
const messages = (page) => page.$$eval('#messages .message-text', (items) => items.map((item) => item.textContent));
const reportShown = (page) => page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
const tabNames = (page) => page.$$eval('#tabs .tab.variant', (tabs) => tabs.map((tab) => tab.textContent));

// A file of `size` bytes that starts with `head` and holds nothing else on the disk (sparse).
function bigFile(file, head, size) {
  fs.writeFileSync(file, head);
  fs.truncateSync(file, size);
  return file;
}

// A link made here, as the format says, to hold the core's maker and reader to: the name
// percent-encoded but for RFC 3986's unreserved characters, the first 906 bytes base64url.
const linkFragment = (name, bytes) => `#v1:${[...Buffer.from(name, 'latin1')].map(
  (byte) => (/[A-Za-z0-9._~-]/.test(String.fromCharCode(byte)) ? String.fromCharCode(byte)
                                                                 : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`)).join('')}` +
  `:${Buffer.from(bytes.subarray(0, 906)).toString('base64url')}`;

// Drops files or folders on the page as the user's desktop would: through the browser's own
// drag-and-drop input, not a made-up event.
async function drop(page, ...paths) {
  const session = await page.createCDPSession();
  const data = {items: [], files: paths, dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await session.send('Input.dispatchDragEvent', {type, x: 400, y: 300, data});
  await session.detach();
}

async function pick(page, selector, ...files) {
  const input = await page.$(selector);
  await input.uploadFile(...files);
}

before(async () => {
  fs.rmSync(workDir, {recursive: true, force: true});
  fs.mkdirSync(workDir, {recursive: true});
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(workDir, 'profile')}`];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox'); // chromium refuses to start its sandbox as root
  browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
  server = serve(siteDir, workDir);
  serverOrigin = await listen(server);
  await browser.defaultBrowserContext().overridePermissions(serverOrigin, ['clipboard-read', 'clipboard-write',
                                                                           'clipboard-sanitized-write']);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

describe('the page from file://', () => {
  it('shows each sample picked with the file button exactly as the terminal prints it', async () => {
    const page = await openPage(fileUrl);
    for (const name of samples) {
      const file = path.join(samplesDir, name);
      await pick(page, '#file-input', file);
      await page.waitForFunction((wanted) => document.querySelector('#tabs [aria-current="true"]')?.textContent === wanted,
                                 {}, name);
      assert.equal(await report(page), native(file).out, name);
      assertSheet(await sheetShown(page), sheetExpected(file, name), name);
    }
    // One tab per file, the last one showing.
    assert.equal((await page.$$('#tabs .tab.variant')).length, samples.length);
    // From the disk the page stays a plain page: no manifest, no worker.
    assert.deepEqual(await page.evaluate(() => [!!document.querySelector('link[rel="manifest"]'),
                                                !!navigator.serviceWorker?.controller]), [false, false]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('shows a name in the game\'s code page as the terminal and --json do', async () => {
    // A variant named "Café " and every byte from 0x80 to 0x9F, alone in a folder.
    const folder = path.join(workDir, 'code-page');
    fs.mkdirSync(folder, {recursive: true});
    const file = path.join(folder, 'atl9.mek');
    const [name, terminalName] = execFileSync(codePageVariant, [file], {encoding: 'utf8'}).split('\n');
    const page = await openPage(fileUrl);
    await pick(page, '#file-input', file);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(file).out);
    assert.ok((await report(page)).includes(`${terminalName} (50 TONS):`));
    assert.equal(await page.$eval('#title', (title) => title.textContent), `${name} - atl9.mek`);

    await pick(page, '#folder-input', folder);
    await page.waitForSelector('#tree .leaf');
    assert.equal(await page.$eval('#tree .leaf', (leaf) => leaf.textContent), `${name} (atl9.mek)`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('opens a file dropped anywhere on the page', async () => {
    const page = await openPage(fileUrl);
    await drop(page, path.join(samplesDir, 'tbr1.mek'));
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'tbr1.mek')).out);
    assert.equal(await page.$eval('#drop-hint', (hint) => hint.hidden), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('says why a dropped folder is not listed, since the browser reads none into a file:// page', async () => {
    const page = await openPage(fileUrl);
    await drop(page, samplesDir);
    await page.waitForSelector('#messages li');
    assert.deepEqual(await messages(page), [`Unable to list the folder ${path.basename(samplesDir)} here: use Open folder`]);
    await page.close();
  });

  it('lists a folder\'s own .mek files in the Variant Tree as the terminal lists the folder', async () => {
    // The samples, one in other letter case, a subfolder's file and a file of another kind.
    const folder = path.join(workDir, 'Variants');
    fs.mkdirSync(path.join(folder, 'more'), {recursive: true});
    for (const name of samples)
      fs.copyFileSync(path.join(samplesDir, name), path.join(folder, name === 'jen1.mek' ? 'JEN2.MEK' : name));
    fs.copyFileSync(path.join(samplesDir, 'awe1.mek'), path.join(folder, 'more', 'awe9.mek'));
    fs.writeFileSync(path.join(folder, 'readme.txt'), 'not a variant\n');
    // A file with a construction note but within its tonnage, one no reader accepts (its
    // weapon count says 99), and one of 3 GB that is a sample in its first bytes.
    const noted = fs.readFileSync(path.join(samplesDir, 'awe1.mek'));
    noted[60] = 7; // the head's slot count
    fs.writeFileSync(path.join(folder, 'awe7.mek'), noted);
    const unreadable = Buffer.from(noted);
    unreadable.writeInt32LE(99, 16);
    fs.writeFileSync(path.join(folder, 'hch9.mek'), unreadable);
    bigFile(path.join(folder, 'cmd9.mek'), fs.readFileSync(path.join(samplesDir, 'cmd1.mek')), 3e9);

    const page = await openPage(fileUrl);
    await pick(page, '#folder-input', folder);
    await page.waitForFunction(() => /variants in/.test(document.getElementById('status').textContent));
    const tree = await treeText(page);
    assert.equal(tree.split('\n')[0], 'Variants/');
    assert.equal(belowRoot(tree), belowRoot(native('--tree', folder).out));
    assert.ok(!tree.includes('awe9'), 'a subfolder\'s file is not listed');

    // The desktop tree's mark, where --check finds a note or cannot open the file, and its
    // tooltip's words.
    const leaves = await page.$$eval('#tree .leaf', (items) => items.map(
      (item) => [item.dataset.file, item.classList.contains('warns'), item.title]));
    const marked = leaves.filter(([, warns]) => warns).map(([file]) => file).sort();
    const flagged = fs.readdirSync(folder).filter((name) => /\.mek$/i.test(name) &&
                                                           native('--check', path.join(folder, name)).status !== 0).sort();
    assert.deepEqual(marked, flagged);
    assert.deepEqual(marked, ['atl2.mek', 'awe7.mek', 'hch9.mek', 'tbr1.mek']);
    const tips = Object.fromEntries(leaves.map(([file, , tip]) => [file, tip]));
    assert.equal(tips['atl2.mek'], 'Tonnage: 100 tons\nWalk/jump: 3/0\nTotal: 101.0 of 100 tons\n' +
                                   'Verdict: over the tonnage by 1.0 tons, 14 criticals unused\n' +
                                   'Note: Total weight 101.0 tons is over the 100-ton limit by 1.0 tons');
    assert.equal(tips['cmd9.mek'], 'Tonnage: 25 tons\nWalk/jump: 6/0\nTotal: 24.0 of 25 tons\n' +
                                   'Verdict: 1.0 tons and 41 criticals unused');
    assert.equal(tips['hch9.mek'], 'This file cannot be read as a variant: its weapon list claims 99 entries, at most 32.');
    assert.match(tips['awe7.mek'], /\nNote: HD has 7 slots where the rules give 6$/);

    // A leaf opens its file.
    const leaf = await page.$('#tree .leaf[data-file="JEN2.MEK"]');
    await leaf.click();
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(folder, 'JEN2.MEK')).out);
    await page.close();
  });

  it('draws the Variant Tree while the folder is still being read', async () => {
    // Every read held back 60 ms, one after the other, so the folder takes longer to read
    // than the tree waits between drawings; what the tree held after each drawing is kept.
    const page = await openPage(fileUrl, undefined, () => {
      const stream = Blob.prototype.stream;
      let queue = Promise.resolve();
      Blob.prototype.stream = function () {
        const wait = queue = queue.then(() => new Promise((resolve) => setTimeout(resolve, 60)));
        const reader = stream.call(this).getReader();
        return new ReadableStream({
          async pull(controller) {
            await wait;
            const {done, value} = await reader.read();
            if (done) controller.close();
            else controller.enqueue(value);
          },
          cancel: () => reader.cancel(),
        });
      };
      window.leafCounts = [];
      addEventListener('DOMContentLoaded', () => new MutationObserver(() => {
        window.leafCounts.push(document.querySelectorAll('#tree .leaf').length);
      }).observe(document.getElementById('tree'), {childList: true, subtree: true}));
    });
    await pick(page, '#folder-input', samplesDir);
    await page.waitForFunction(() => /variants in/.test(document.getElementById('status').textContent));
    const counts = await page.evaluate(() => window.leafCounts);
    assert.ok(counts.some((count) => count > 0 && count < samples.length), `leaves drawn: ${counts}`);
    assert.equal(belowRoot(await treeText(page)), belowRoot(native('--tree', samplesDir).out));
    await page.close();
  });

  it('says "Unable to open" in the page for a damaged, a random and a misnamed file', async () => {
    // A sample whose weapon count says 99: no reader accepts it.
    const damaged = path.join(workDir, 'damaged.mek');
    const bytes = fs.readFileSync(path.join(samplesDir, 'atl1.mek'));
    const atWeaponCount = 16; // after the tonnage, walking MP, jump jets and heat sinks
    bytes.writeInt32LE(99, atWeaponCount);
    fs.writeFileSync(damaged, bytes);
    // Random bytes, drawn until the native tool refuses them too.
    const random = path.join(workDir, 'random.mek');
    let seed = 1;
    do {
      const noise = Buffer.alloc(700);
      for (let i = 0; i < noise.length; ++i) {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        noise[i] = seed >> 16;
      }
      fs.writeFileSync(random, noise);
    } while (native(random).status === 0);
    const misnamed = path.join(workDir, 'atl1.txt');
    fs.copyFileSync(path.join(samplesDir, 'atl1.mek'), misnamed);
    for (const file of [damaged, misnamed])
      assert.equal(native(file).status, 1, file);

    const page = await openPage(fileUrl);
    await pick(page, '#file-input', damaged, random, misnamed, path.join(samplesDir, 'hch1.mek'));
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    // Each with the reason the native tool gives.
    const reason = (file) => native(file).err.trim().replace(/^Unable to open .*?: /, '');
    assert.deepEqual(await messages(page), [
      'Unable to open damaged.mek: its weapon list claims 99 entries, at most 32',
      `Unable to open random.mek: ${reason(random)}`,
      'Unable to open atl1.txt: not a .mek file',
    ]);
    // The file that opens still does, and each message goes away when dismissed.
    assert.equal(await report(page), native(path.join(samplesDir, 'hch1.mek')).out);
    await page.click('#messages .dismiss');
    assert.equal((await messages(page)).length, 2);
    // Other files opened clear what the last opening said: here one of 3 GB, of which only
    // the first bytes are read.
    const big = bigFile(path.join(workDir, 'atl9.mek'), fs.readFileSync(path.join(samplesDir, 'atl1.mek')), 3e9);
    await pick(page, '#file-input', big);
    await page.waitForFunction(() => document.querySelector('#tabs [aria-current="true"]')?.textContent === 'atl9.mek');
    assert.deepEqual(await messages(page), []);
    assert.equal(await report(page), native(big).out);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('fetches nothing from a file:// page, whatever ?mek= says', async () => {
    const page = await openPage(`${fileUrl}?mek=atl1.mek`);
    assert.match((await messages(page))[0], /^Unable to open atl1\.mek/);
    assert.equal(await page.$eval('#variant', (article) => article.hidden), true);
    await page.close();
  });
});

describe('the page from a web server', () => {
  it('loads ?mek=RELATIVE_URL on start and shows it as the terminal does', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/awe1.mek&other=ignored`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'awe1.mek')).out);
    await page.close();
  });

  it('lists a folder dropped on the page as the terminal lists it', async () => {
    const page = await openPage(`${serverOrigin}/index.html`);
    await drop(page, samplesDir, path.join(samplesDir, 'mdg1.mek'));
    await page.waitForSelector('#tree .leaf');
    const tree = await treeText(page);
    assert.equal(tree.split('\n')[0], `${path.basename(samplesDir)}/`);
    assert.equal(belowRoot(tree), belowRoot(native('--tree', samplesDir).out));
    // The file dropped with it opens.
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    assert.equal(await report(page), native(path.join(samplesDir, 'mdg1.mek')).out);
    await page.close();
  });

  it('refuses ?mek= for another origin and for names other than .mek', async () => {
    for (const [query, shown] of [
      ['https://elsewhere.invalid/x.mek', /^Unable to open https:\/\/elsewhere\.invalid\/x\.mek/],
      ['//elsewhere.invalid/x.mek', /^Unable to open \/\/elsewhere\.invalid\/x\.mek/],
      ['samples/../index.html', /^Unable to open samples\/\.\.\/index\.html/],
      ['javascript:alert(1)//x.mek', /^Unable to open javascript:alert\(1\)\/\/x\.mek: only/],
      ['file:///tmp/x.mek', /^Unable to open file:\/\/\/tmp\/x\.mek: only/],
      ['samples/missing.mek', /^Unable to open missing\.mek$/],
      // A name that is no valid percent-encoding once decoded.
      ['samples/100%.mek', /^Unable to open 100%\.mek$/],
    ]) {
      const page = await openPage(`${serverOrigin}/index.html?mek=${encodeURIComponent(query)}`);
      await page.waitForSelector('#messages li');
      assert.match((await messages(page))[0], shown, query);
      assert.equal(await page.$eval('#variant', (article) => article.hidden), true, query);
      await page.close();
    }
  });

  it('copies the report as text, Markdown and BBCode as the desktop\'s Copy and Copy As do', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/cmd1.mek`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    const file = path.join(samplesDir, 'cmd1.mek');
    const report = native(file).out;
    const copied = async (button, status) => {
      await page.evaluate(() => navigator.clipboard.writeText(''));
      await page.click(button);
      await page.waitForFunction((want) => document.getElementById('status').textContent === want, {}, status);
      return page.evaluate(() => navigator.clipboard.readText());
    };
    assert.equal(await copied('#copy-report', 'Report copied'), `${report}\n${native('--sheet', file).out}`);
    const markdown = await copied('#copy-markdown', 'Report copied as Markdown');
    assert.match(markdown, /^### Commando COM-2D MASC — COMMANDO, 25 tons\n\ncmd1\.mek\n/);
    assert.ok(markdown.includes(`\n\`\`\`\n${report}\`\`\`\n`), markdown);
    const bbcode = await copied('#copy-bbcode', 'Report copied as BBCode');
    assert.match(bbcode, /^\[b\]Commando COM-2D MASC — COMMANDO, 25 tons\[\/b\]\ncmd1\.mek\n/);
    assert.ok(bbcode.includes(`[code]\n${report.replaceAll('[', '[\u200B')}[/code]\n`), bbcode);
    await page.close();
  });

  it('prints the record sheet without the page\'s controls', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/atl1.mek`);
    await page.waitForFunction(() => document.getElementById('report').textContent.length > 0);
    await page.emulateMediaType('print');
    const shown = await page.evaluate(() => Object.fromEntries(
      ['toolbar', 'tabs', 'tree-pane', 'report', 'sheet', 'notes-pane'].map(
        (id) => [id, getComputedStyle(document.getElementById(id)).display !== 'none'])));
    assert.deepEqual(shown, {toolbar: false, tabs: false, 'tree-pane': false, report: true, sheet: true,
                             'notes-pane': true});
    await page.close();
  });
});

describe('links that carry a variant', () => {
  const pageAddress = () => `${serverOrigin}/index.html`;

  // Opens each link in one page by changing the address's fragment, as following a link to
  // the open page does: what the page then shows and, for the links asked for (the clipboard
  // takes some 15 ms a time), what its Copy link puts on the clipboard.
  const followLinks = (page, links, copy = links.map(() => true)) => page.evaluate(async (links, copy) => {
    const shown = [];
    for (const [i, link] of links.entries()) {
      if (location.hash === link) location.hash = '#-';
      const followed = new Promise((resolve) => addEventListener('hashchange', resolve, {once: true}));
      location.hash = link;
      await followed;
      const result = {
        title: document.getElementById('title').textContent,
        report: document.getElementById('report').textContent,
        messages: [...document.querySelectorAll('#messages .message-text')].map((item) => item.textContent),
      };
      if (!result.messages.length && copy[i]) {
        const status = document.getElementById('status');
        status.textContent = '';
        document.getElementById('copy-link').click();
        while (status.textContent !== 'Link copied') await new Promise((resolve) => setTimeout(resolve, 1));
        result.copied = await navigator.clipboard.readText();
      }
      shown.push(result);
    }
    return shown;
  }, links, copy);

  it('shows every sample and 200 random files as the terminal does, and copies the link the terminal makes', async () => {
    const cases = samples.map((name) => {
      const file = path.join(samplesDir, name);
      const made = spawnSync(reportTool, ['--link', '--link-base', pageAddress(), file], {encoding: 'latin1'});
      assert.equal(made.status, 0, name);
      const bytes = fs.readFileSync(file);
      return {name, bytes, link: made.stdout.trim(), text: native(file)};
    });
    for (const {name, bytes, modes} of makeCorpus(corpusProgram, path.join(workDir, 'corpus'), 200)) {
      // Where the tool makes no link (a file cut short, or lists no reader takes), one made
      // here as the format says: the page must refuse it.
      const fragment = modes.link.status === 0 ? modes.link.out.toString('latin1').trim() : linkFragment(name, bytes);
      cases.push({name, bytes, link: `${pageAddress()}${fragment}`, linked: modes.link.status === 0,
                  text: {status: modes.text.status, out: modes.text.out.toString('utf8')}});
    }
    const page = await openPage(pageAddress());
    // Copy link for every sample and every tenth random file; the core's link is held to the
    // tool's for every input of the property test by core-vs-native.js.
    const shown = await followLinks(page, cases.map(({link}) => link.slice(link.indexOf('#'))),
                                    cases.map((_, i) => i < samples.length || i % 10 === 0));
    let refused = 0;
    cases.forEach(({name, bytes, link, linked, text}, i) => {
      const where = `case ${i} (${name})`;
      if (i < samples.length || linked) {
        assert.equal(link, `${pageAddress()}${linkFragment(name, bytes)}`, `${where}: the tool's link`);
        assert.equal(text.status, 0, `${where}: a linked file opens`);
        assert.deepEqual(shown[i].messages, [], where);
        assert.equal(shown[i].report, text.out, `${where}: report`);
        assert.match(shown[i].title, new RegExp(` - ${name.replace('.', '\\.')}$`), where);
        if (i < samples.length || i % 10 === 0) assert.equal(shown[i].copied, link, `${where}: Copy link`);
      } else {
        ++refused;
        assert.equal(shown[i].messages.length, 1, where);
        assert.match(shown[i].messages[0], /^Unable to open the link: it is damaged \(.+\)$/, where);
      }
    });
    assert.ok(refused > 10 && refused < 150, `${refused} of 200 refused`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('refuses a link of a newer version and a damaged one, opening nothing', async () => {
    const atlas = spawnSync(reportTool, ['--link', path.join(samplesDir, 'atl1.mek')], {encoding: 'latin1'}).stdout.trim();
    const cut = atlas.slice(0, -4);
    const carried = Buffer.from(cut.slice(cut.lastIndexOf(':') + 1), 'base64url').length;
    const newer = 'Unable to open the link: it was made by a newer Tallyscope (link version 2; this one reads version 1)';
    const damaged = `Unable to open the link: it is damaged (it ends after ${carried} of the 490 bytes its variant takes)`;
    // Opened with one, then followed to the other: nothing opens.
    const page = await openPage(`${pageAddress()}#v2:atl1.mek:AAAA`);
    await page.waitForSelector('#messages li');
    assert.deepEqual(await messages(page), [newer]);
    assert.deepEqual((await followLinks(page, [cut]))[0].messages, [damaged]);
    assert.equal(await page.$eval('#variant', (article) => article.hidden), true);
    // Followed while a variant is open, they leave it as it was; a fragment that is no link
    // is no business of the page's, and leaves what it said as it was.
    const shown = await followLinks(page, [atlas, '#v3', '#notes-pane'], [false, false, false]);
    const newest = newer.replace('version 2', 'version 3');
    assert.deepEqual(shown.map((result) => result.messages), [[], [newest], [newest]]);
    assert.deepEqual(await tabNames(page), ['atl1.mek']);
    assert.equal(await report(page), native(path.join(samplesDir, 'atl1.mek')).out);
    await page.close();
  });

  it('reads only the first bytes of a big file behind ?mek=', async () => {
    const big = bigFile(path.join(workDir, 'tbr9.mek'), fs.readFileSync(path.join(samplesDir, 'tbr1.mek')), 3e9);
    const page = await openPage(`${serverOrigin}/index.html?mek=extra/tbr9.mek`);
    await reportShown(page);
    assert.equal(await report(page), native(big).out);
    await page.close();
  });
});

describe('the installed app', () => {
  let appServer;
  let appOrigin;
  before(async () => {
    appServer = serve(siteDir);
    appOrigin = await listen(appServer);
  });
  after(() => appServer.close());

  it('has a manifest that reads without errors and names the .mek handler, and can be installed', async () => {
    const page = await openPage(`${appOrigin}/index.html`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const {url, errors, data, manifest} = await session.send('Page.getAppManifest');
    assert.equal(url, `${appOrigin}/manifest.webmanifest`);
    assert.deepEqual(errors, []);
    assert.deepEqual(JSON.parse(data).file_handlers.map((handler) => handler.accept), [{'application/x-mw2-mek': ['.mek']}]);
    assert.equal(manifest.name, 'Tallyscope');
    assert.deepEqual(manifest.icons.map((icon) => icon.url), [`${appOrigin}/icons/tallyscope.svg`]);
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('keeps the whole site after one visit: with the server gone a reload shows the page and opens a sample', async () => {
    // A browser context of its own, so this worker serves no other test's pages.
    const context = await browser.createBrowserContext();
    const page = await openPage(`${appOrigin}/index.html`, context);
    await page.evaluate(() => new Promise((resolve) => {
      if (navigator.serviceWorker.controller) resolve();
      else navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
    }));
    // The cache is named after this build and holds every file the worker lists.
    const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
    const name = worker.match(/const CACHE = '([^']+)'/)[1];
    const files = JSON.parse(worker.match(/const FILES = (\[[^\]]+\])/)[1].replace(/'/g, '"'));
    assert.match(name, /^tallyscope-[0-9a-f]{16}$/);
    assert.deepEqual(await page.evaluate(async (name) => [await caches.keys(),
      (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort()], name),
                     [[name], files.map((file) => `/${file}`).sort()]);

    appServer.closeAllConnections();
    await new Promise((resolve) => appServer.close(resolve));
    const served = appServer.log.length;
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.goto(`${appOrigin}/index.html?mek=samples/atl1.mek`);
    await reportShown(page);
    assert.equal(await report(page), native(path.join(samplesDir, 'atl1.mek')).out);
    assert.equal(appServer.log.length, served, 'a request reached the server');
    await context.close();
  });
});

describe('launched with files', () => {
  // The installed app's launch, stubbed only where the browser hands files over: the page's
  // consumer is kept and given real file handles, from the origin-private file system.
  const keepConsumer = () => {
    LaunchQueue.prototype.setConsumer = function (consumer) { window.launchConsumer = consumer; };
  };

  it('opens each file it is launched with', async () => {
    const page = await openPage(`${serverOrigin}/index.html`, undefined, keepConsumer);
    const files = ['tbr1.mek', 'jen1.mek'].map((name) => [name, [...fs.readFileSync(path.join(samplesDir, name))]]);
    await page.evaluate(async (files) => {
      const root = await navigator.storage.getDirectory();
      const handles = [];
      for (const [name, bytes] of files) {
        const handle = await root.getFileHandle(name, {create: true});
        const writable = await handle.createWritable();
        await writable.write(new Uint8Array(bytes));
        await writable.close();
        handles.push(handle);
      }
      window.launchConsumer({files: handles});
    }, files);
    await page.waitForFunction(() => document.querySelectorAll('#tabs .tab.variant').length === 2);
    assert.deepEqual(await tabNames(page), ['tbr1.mek', 'jen1.mek']);
    assert.equal(await report(page), native(path.join(samplesDir, 'jen1.mek')).out);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('works as before in a browser without the launch API', async () => {
    const page = await openPage(`${serverOrigin}/index.html?mek=samples/hch1.mek`, undefined,
                                () => delete window.launchQueue);
    await reportShown(page);
    assert.equal(await page.evaluate(() => 'launchQueue' in window), false);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

require('./page-views-test.js')({
  get browser() { return browser; }, get serverOrigin() { return serverOrigin; },
  siteDir, reportTool, samplesDir, workDir, contrastProgram, samples, fileUrl, native, openPage, pick, report, messages, reportShown,
  tabNames, treeText, belowRoot, sheetExpected,
});

describe('requests', () => {
  it('went to the site alone: no other origin was ever asked for anything', () => {
    assert.ok(requests.length > 10, `${requests.length} requests seen`);
    const siteUrl = pathToFileURL(siteDir + path.sep).href;
    // A download is a blob: the page's own bytes, handed to the browser.
    const elsewhere = requests.filter((url) => !(url.startsWith(siteUrl) || origins.some((origin) => url.startsWith(`${origin}/`)) ||
                                                 url.startsWith('data:') || url.startsWith('blob:')));
    assert.deepEqual(elsewhere, []);
  });

  it('never sent a server a link\'s fragment', () => {
    assert.ok(serverLog.length > 10, `${serverLog.length} requests served`);
    assert.deepEqual(serverLog.filter((url) => url.includes('#') || url.includes('v1:') || url.includes('v1%3A')), []);
  });
});
