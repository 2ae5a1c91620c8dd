// The page's Variant Table, criteria line, Compare Selected and downloads, in page-test.js's
// browser, each held to what the native tallyscope-report prints for the same files: the
// table to --csv, the criteria to --where, the marks to --json, the compare to --diff, the
// JSON download to --json; and the whole path from a folder to a compare by the keyboard alone.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, it} = require('node:test');

module.exports = (h) => {
  // A folder of the samples and a few of them changed: names in natural order ("Mk 2" before
  // "Mk 10"), a name a spreadsheet would run as a formula, one with a comma and quotes, one
  // in the game's code page, and a file no reader accepts.
  const tableFolder = path.join(h.workDir, 'Table');
  const TRAILER = 50; // the file's last bytes: the variant's name first, NUL-ended
  const renamed = {'atl3.mek': 'Atlas Mk 10', 'atl4.mek': 'Atlas Mk 2', 'awe5.mek': '=1+2',
                   'hch5.mek': 'Hunch "Big", mk', 'jen5.mek': 'Jenner Café'};
  function makeTableFolder() {
    fs.mkdirSync(tableFolder, {recursive: true});
    for (const name of h.samples) fs.copyFileSync(path.join(h.samplesDir, name), path.join(tableFolder, name));
    for (const [name, variant] of Object.entries(renamed)) {
      const bytes = fs.readFileSync(path.join(h.samplesDir, `${name.slice(0, 3)}1.mek`));
      bytes.fill(0, bytes.length - TRAILER, bytes.length - TRAILER + 34); // up to the double-heat-sink flag
      bytes.write(variant, bytes.length - TRAILER, 'latin1');
      fs.writeFileSync(path.join(tableFolder, name), bytes);
    }
    const unreadable = fs.readFileSync(path.join(h.samplesDir, 'hch1.mek'));
    unreadable.writeInt32LE(99, 16); // the weapon count
    fs.writeFileSync(path.join(tableFolder, 'hch9.mek'), unreadable);
  }

  // The tool run where the page's paths start: "Table/atl1.mek" as the folder's rows name them.
  const nativeIn = (cwd, ...args) => {
    const run = require('node:child_process').spawnSync(h.reportTool, args, {encoding: 'utf8', cwd});
    return {status: run.status, out: run.stdout, err: run.stderr};
  };

  // RFC 4180, as a spreadsheet reads it: quoted fields may hold commas, quotes and line ends.
  function parseCsv(text, lineEnd) {
    const rows = [];
    let row = [];
    let field = '';
    let quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') {
        quoted = true;
      } else if (c === ',') {
        row.push(field);
        field = '';
      } else if (text.startsWith(lineEnd, i)) {
        row.push(field);
        rows.push(row);
        [row, field] = [[], ''];
        i += lineEnd.length - 1;
      } else {
        field += c;
      }
    }
    assert.equal(field + row.join(''), '', 'the text ends with a line end');
    return rows;
  }

  // Every row of the table with its cells as shown (the table draws the rows in sight, so it
  // is scrolled through), and whether each carries the mark.
  const tableShown = (page) => page.evaluate(async () => {
    const scroller = document.getElementById('table-scroll');
    const rows = new Map();
    for (scroller.scrollTop = 0; ; scroller.scrollTop += scroller.clientHeight / 2) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      for (const tr of document.querySelectorAll('#variant-grid tbody tr[data-id]')) {
        rows.set(Number(tr.getAttribute('aria-rowindex')), {
          cells: [...tr.cells].slice(1).map((cell) => cell.textContent),
          marked: !!tr.querySelector('.mark'),
          selected: tr.getAttribute('aria-selected') === 'true',
        });
      }
      if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1) break;
    }
    const count = Number(document.getElementById('variant-grid').getAttribute('aria-rowcount')) - 1;
    return Array.from({length: count}, (_, i) => rows.get(i + 2));
  });
  const headings = (page) => page.$$eval('#variant-grid thead th', (cells) => cells.slice(1).map((th) => th.textContent));

  async function openTable(url = h.fileUrl) {
    if (!fs.existsSync(tableFolder)) makeTableFolder();
    const page = await h.openPage(url);
    await h.pick(page, '#folder-input', tableFolder);
    await page.waitForFunction(() => /variants in/.test(document.getElementById('status').textContent));
    await page.waitForSelector('#table-view:not([hidden])');
    return page;
  }

  // The folder's files in the order the Variant Tree lists them, as the page's paths name them.
  const listed = () => h.native('--tree', tableFolder).out.split('\n').filter((line) => line.startsWith('    '))
    .map((line) => `Table/${line.match(/\(([^()]*)\)$/)[1]}`);
  const readableListed = () => listed().filter((file) => !file.endsWith('hch9.mek'));
  const csvOf = (files, ...where) => parseCsv(nativeIn(h.workDir, '--csv', ...where, ...files).out, '\n');

  async function setCriteria(page, text) {
    await page.$eval('#criteria', (input, value) => {
      input.value = value;
      input.dispatchEvent(new Event('input'));
    }, text);
  }

  // Downloads what `action` makes the page hand over, through the browser's own downloads.
  async function downloaded(page, action) {
    const session = await page.browser().target().createCDPSession();
    const folder = fs.mkdtempSync(path.join(h.workDir, 'download-'));
    await session.send('Browser.setDownloadBehavior', {behavior: 'allowAndName', downloadPath: folder,
                                                       eventsEnabled: true});
    let name = '';
    const done = new Promise((resolve, reject) => {
      session.on('Browser.downloadWillBegin', (event) => { name = event.suggestedFilename; });
      session.on('Browser.downloadProgress', (event) => {
        if (event.state === 'completed') resolve(event.guid);
        if (event.state === 'canceled') reject(new Error('the download was cancelled'));
      });
    });
    await action();
    const guid = await done;
    await session.detach();
    return {name, bytes: fs.readFileSync(path.join(folder, guid))};
  }

  describe('the Variant Table', () => {
    it('shows the folder\'s rows in the listing\'s order with the columns and cells of --csv, and marks as --json does', async () => {
      const page = await openTable();
      const [header, ...expected] = csvOf(listed());
      const shown = await tableShown(page);
      assert.deepEqual(shown.map((row) => row.cells[0]), listed(), 'the Variant Tree\'s order');
      assert.equal((await headings(page)).length, header.length);
      // The cells as --csv writes them, but for the file's own text (CSV writes a control
      // character as '?'; these names hold none).
      assert.deepEqual(shown.map((row) => row.cells), expected);
      // The Variant Tree's mark: over the tonnage, with notes, or no variant at all.
      const marked = listed().filter((file) => {
        const json = JSON.parse(nativeIn(h.workDir, '--json', file).out);
        return json.error !== undefined || json.freeTons < 0 || json.notes.length > 0;
      });
      assert.deepEqual(listed().filter((_, i) => shown[i].marked), marked);
      assert.ok(marked.includes('Table/hch9.mek') && marked.includes('Table/atl2.mek'), marked.join(' '));
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it('sorts by a heading: figures as numbers, texts in natural order, again for descending', async () => {
      const page = await openTable();
      const headingNames = await headings(page);
      const column = (name) => headingNames.indexOf(name);
      const sortBy = async (name) => {
        await page.click(`#variant-grid thead th[data-column="${column(name)}"]`);
        return (await tableShown(page)).map((row) => row.cells);
      };
      const free = (await sortBy('Free tons')).map((cells) => cells[column('Free tons')]);
      // A missing figure (the unreadable file's) first, then by value: "-1.0" before "-0.5",
      // "10.5" after "9.0", which no sort of the texts gives.
      assert.equal(free[0], '');
      const values = free.slice(1).map(Number);
      assert.deepEqual(values, [...values].sort((a, b) => a - b));
      assert.ok(values[0] < 0, free.join(' '));
      assert.equal(await page.$eval(`#variant-grid thead th[data-column="${column('Free tons')}"]`,
                                    (th) => th.getAttribute('aria-sort')), 'ascending');
      const descending = await sortBy('Free tons');
      assert.deepEqual(descending.map((cells) => cells[column('Free tons')]), [...free].reverse());

      const variants = (await sortBy('Variant')).map((cells) => cells[column('Variant')]);
      assert.ok(variants.indexOf('Atlas Mk 2') < variants.indexOf('Atlas Mk 10'), variants.join(' | '));
      assert.ok(variants.indexOf('Atlas AS7-D') < variants.indexOf('Atlas AS7-D Gauss refit'));
      await page.close();
    });

    it('shows the rows --where keeps, and says what the core cannot read where it stands', async () => {
      const page = await openTable();
      // The unreadable file: kept by a word of its name, left out by any figure, weapon or note.
      for (const [criteria, unreadableKept] of [
        ['tons:75-100 jump>0', false], ['has:gauss', false], ['-note:any', true], ['atlas mk', false],
        ['name:hunch', false], ['hch', true], ['free<0', false], ['café', false], ['', true],
      ]) {
        await setCriteria(page, criteria);
        const [, ...rows] = csvOf(readableListed(), ...(criteria ? ['--where', criteria] : []));
        const kept = new Set(rows.map((row) => row[0]));
        const expected = listed().filter((file) => kept.has(file) || (unreadableKept && file === 'Table/hch9.mek'));
        const shown = (await tableShown(page)).map((row) => row.cells[0]);
        assert.deepEqual(shown, expected, criteria);
        assert.equal(await page.$eval('#criteria', (input) => input.getAttribute('aria-invalid')), null, criteria);
      }

      // A term the core cannot read: marked where it stands (after a word of two-byte letters,
      // so that a byte offset taken for a character would miss it), with the tool's words;
      // the terms read still filter.
      await setCriteria(page, 'café tonage>75');
      const refused = nativeIn(h.workDir, '--csv', '--where', 'café tonage>75', ...listed());
      assert.equal(refused.status, 2);
      const [said] = refused.err.trim().split('\n').map((line) => line.replace(/^tallyscope-report: --where: /, ''));
      assert.deepEqual(await page.evaluate(() => ({
        invalid: document.getElementById('criteria').hasAttribute('aria-invalid'),
        marked: [...document.querySelectorAll('#criteria-errors mark')].map((mark) => mark.textContent),
        messages: [...document.querySelectorAll('#criteria-errors li')].map((item) => item.textContent),
      })), {invalid: true, marked: ['tonage>75'], messages: [said]});
      assert.deepEqual((await tableShown(page)).map((row) => row.cells[0]), ['Table/jen5.mek']);
      await setCriteria(page, 'café');
      assert.equal(await page.$eval('#criteria-errors', (box) => box.hidden), true);
      await page.close();
    });

    it('downloads the rows shown, in their order, as a spreadsheet reads them', async () => {
      const page = await openTable();
      await setCriteria(page, '-has:gauss');
      await page.click('#variant-grid thead th[data-column="3"]'); // Tons
      const shown = (await tableShown(page)).map((row) => row.cells[0]);
      const {name, bytes} = await downloaded(page, () => page.click('#download-csv'));
      assert.equal(name, 'variants.csv');
      // UTF-8 with a byte-order mark, CRLF line ends; the same fields as --csv but for the
      // formula guard, which --csv (for scripts) leaves out.
      assert.deepEqual([...bytes.subarray(0, 3)], [0xEF, 0xBB, 0xBF]);
      const text = bytes.subarray(3).toString('utf8');
      assert.ok(!/[^\r]\n/.test(text), 'every line ends in CRLF');
      const rows = parseCsv(text, '\r\n');
      const tool = csvOf(shown.filter((file) => !file.endsWith('hch9.mek')));
      const guarded = (row) => row.map((cell) => (/^[=+\-@]/.test(cell) && !/^-?[0-9]/.test(cell) ? `'${cell}` : cell));
      assert.deepEqual(rows.filter((row) => !row[0].endsWith('hch9.mek')), tool.map(guarded));
      assert.deepEqual(rows.slice(1).map((row) => row[0]), shown);
      const formula = rows.find((row) => row[0] === 'Table/awe5.mek');
      assert.equal(formula[2], '\'=1+2');
      assert.equal(rows.find((row) => row[0] === 'Table/hch5.mek')[2], 'Hunch "Big", mk');
      assert.equal(rows.find((row) => row[0] === 'Table/jen5.mek')[2], 'Jenner Café');
      await page.close();
    });

    it('keeps the opened files\' rows after the folder\'s, and lets them go when closed', async () => {
      const page = await openTable();
      await h.pick(page, '#file-input', path.join(h.samplesDir, 'mdg1.mek'), path.join(h.samplesDir, 'cmd1.mek'));
      await page.waitForFunction(() => document.querySelectorAll('#tabs .tab.variant').length === 2);
      await page.click('#tabs .tab.table');
      const files = (await tableShown(page)).map((row) => row.cells[0]);
      assert.deepEqual(files, [...listed(), 'mdg1.mek', 'cmd1.mek']);
      await page.click('#tabs .tab.variant');
      await page.click('#tabs .close');
      await page.click('#tabs .tab.table');
      assert.deepEqual((await tableShown(page)).map((row) => row.cells[0]), [...listed(), 'cmd1.mek']);
      await page.close();
    });
  });

  // The --diff text's rows: whether marked ('>'), the label, each side's figures (as words)
  // with how many carry the '*' of a differing figure, and the difference.
  const diffBlocks = (text) => text.split('\n\n').map((block) => block.split('\n'));
  function diffRows(text) {
    const rows = [];
    for (const line of diffBlocks(text)[1].slice(2)) {
      if (/^ {2}(Weapons|Ammunition)$/.test(line)) continue;
      const sides = [line.slice(23, 48), line.slice(50, 75)].map((cells) => ({
        words: cells.replace(/\*/g, ' ').trim().split(/\s+/).filter(Boolean),
        marks: (cells.match(/\*/g) || []).length,
      }));
      rows.push({differs: line.startsWith('>'), label: line.slice(2, 22).trim(), sides,
                 difference: line.slice(77)});
    }
    return rows;
  }

  describe('Compare Selected', () => {
    it('compares two selected rows as --diff does: rows aligned, differing figures marked', async () => {
      const page = await openTable();
      const files = (await tableShown(page)).map((row) => row.cells[0]);
      const rowOf = (file) => `#variant-grid tr[aria-rowindex="${files.indexOf(file) + 2}"] td:nth-child(3)`;
      await page.click(rowOf('Table/xyz1.mek'));
      assert.equal(await page.$eval('#compare-selected', (button) => button.disabled), true, 'one is not enough');
      await page.keyboard.down('Control');
      await page.click(rowOf('Table/jen1.mek'));
      await page.keyboard.up('Control');
      await page.click('#compare-selected');
      await page.waitForSelector('#compare-view:not([hidden])');
      const shown = await page.evaluate(() => [...document.querySelectorAll('#compare .compare-rows tbody tr')]
        .filter((tr) => !tr.classList.contains('section')).map((tr) => {
          const cells = [...tr.cells];
          const side = (from) => {
            const figures = cells.slice(from, from + 3);
            return {words: figures.map((cell) => cell.firstChild?.textContent || '').join(' ').trim().split(/\s+/)
              .filter(Boolean), marks: figures.filter((cell) => cell.classList.contains('differs')).length};
          };
          return {differs: tr.classList.contains('differs'), label: cells[0].textContent, sides: [side(1), side(4)],
                  difference: cells[7].textContent};
        }));
      // Compared in the table's order, whatever the order of the clicks.
      const pair = ['Table/xyz1.mek', 'Table/jen1.mek'].sort((a, b) => files.indexOf(a) - files.indexOf(b));
      const diff = nativeIn(h.workDir, '--diff', ...pair);
      assert.equal(diff.status, 3);
      assert.deepEqual(shown, diffRows(diff.out));
      assert.equal(await page.$eval('#compare .compare-verdict', (p) => p.textContent),
                   'Different: the highlighted figures differ.');
      // The armour and the slots as --diff lists them.
      const armour = await page.$$eval('#compare .compare-armour tbody tr', (rows) => rows.map(
        (tr) => [tr.cells[0].textContent, ...[...tr.cells].slice(1, 7).map((cell) => cell.firstChild.textContent)]));
      const [, , armourLines, slotLines] = diffBlocks(diff.out).map((block) => block.slice(1));
      assert.deepEqual(armour, armourLines.map((line) => line.slice(2).replace(/\*/g, ' ').split(/\s+/).slice(0, 7)));
      const slots = await page.$$eval('#compare .compare-slots tbody tr', (rows) => rows.map(
        (tr) => [...tr.cells].map((cell) => cell.firstChild.textContent).join('|')));
      assert.deepEqual(slots, slotLines.map((line) => [line.slice(2, 16).trim(), line.slice(17, 41).trim(),
                                                        line.slice(41).trim()].join('|')));
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    // The desktop's rule for more than two: each variant's figures marked where they differ
    // from A's, which is where `--diff A X` marks X's, and how in the cell's tooltip.
    it('compares three, each marked against the first as --diff marks it against that one', async () => {
      const page = await openTable();
      const files = (await tableShown(page)).map((row) => row.cells[0]);
      // Brought to the middle first, clear of the table's sticky headings.
      const clickRow = async (file) => {
        const cell = `#variant-grid tr[aria-rowindex="${files.indexOf(file) + 2}"] td:nth-child(3)`;
        await page.$eval(cell, (td) => td.scrollIntoView({block: 'center'}));
        await page.click(cell);
      };
      const picked = ['Table/jen1.mek', 'Table/atl1.mek', 'Table/awe1.mek'];
      const others = files.filter((file) => !picked.includes(file) && !file.endsWith('hch9.mek')).slice(0, 4);
      await clickRow(picked[0]);
      await page.keyboard.down('Control');
      for (const file of picked.slice(1)) await clickRow(file);
      assert.equal(await page.$eval('#compare-selected', (button) => button.disabled), false, 'three');
      for (const file of others) await clickRow(file);
      assert.equal(await page.$eval('#compare-selected', (button) => button.disabled), true, 'seven are too many');
      for (const file of others) await clickRow(file);
      await page.keyboard.up('Control');
      await page.click('#compare-selected');
      await page.waitForSelector('#compare-view:not([hidden])');
      const [a, ...rest] = picked.sort((x, y) => files.indexOf(x) - files.indexOf(y));
      const pairs = rest.map((other) => {
        const run = nativeIn(h.workDir, '--diff', a, other);
        assert.equal(run.status, 3);
        return {blocks: diffBlocks(run.out), rows: diffRows(run.out)};
      });

      // Each variant's three columns under its letter, and no difference column.
      const head = await page.$$eval('#compare .compare-rows thead tr',
                                     (rows) => rows.map((tr) => [...tr.cells].map((th) => th.textContent)));
      assert.deepEqual(head, [['Item', 'A', 'B', 'C'], Array(3).fill(['Detail', 'Tons', 'Crits']).flat()]);

      const sideOf = (cells, side) => {
        const figures = cells.slice(1 + 3 * side, 4 + 3 * side);
        const differing = figures.filter((cell) => cell.differs);
        return {words: figures.map((cell) => cell.text).join(' ').trim().split(/\s+/).filter(Boolean),
                marks: differing.length, titles: [...new Set(differing.map((cell) => cell.title))]};
      };
      const cellsOf = (selector) => page.$$eval(selector, (rows) => rows.filter((tr) => !tr.classList.contains('section'))
        .map((tr) => ({differs: tr.classList.contains('differs'), cells: [...tr.cells].map((cell) => ({
          text: cell.firstChild?.textContent || '', differs: cell.classList.contains('differs'), title: cell.title}))})));
      const shown = await cellsOf('#compare .compare-rows tbody tr');
      // Every row of either pair, once each.
      assert.deepEqual(shown.map((row) => row.cells[0].text).sort(),
                       [...new Set(pairs.flatMap((pair) => pair.rows.map((row) => row.label)))].sort());
      for (const row of shown) {
        const label = row.cells[0].text;
        assert.equal(sideOf(row.cells, 0).marks, 0, `${label}: A is what the others are held to`);
        assert.equal(row.differs, pairs.some((pair) => pair.rows.find((r) => r.label === label)?.differs), label);
        pairs.forEach((pair, i) => {
          const side = sideOf(row.cells, i + 1);
          const against = pair.rows.find((r) => r.label === label);
          if (!against) {
            assert.deepEqual(side, {words: ['-'], marks: 0, titles: []}, `${label}: in neither`);
            return;
          }
          assert.deepEqual(sideOf(row.cells, 0).words, against.sides[0].words, label);
          assert.deepEqual(side.words, against.sides[1].words, label);
          // A line this variant lacks shows its '-' marked, as the desktop's does.
          const lacks = against.sides[1].words.join(' ') === '-';
          assert.equal(side.marks, lacks ? Number(against.differs) : against.sides[1].marks, label);
          // A named by its file, as over its columns.
          const first = path.basename(a);
          const how = against.difference.replace(/^only in A/, `only in ${first}`)
            .replace(/^only in B/, `not in ${first}`);
          assert.deepEqual(side.titles, against.differs ? [`From A: ${how}`] : [], label);
        });
      }

      // The armour: each variant's figures and marks where --diff puts B's, how in the tooltip.
      const armour = await cellsOf('#compare .compare-armour tbody tr');
      const figuresOf = (cells, side) => cells.slice(1 + 3 * side, 4 + 3 * side)
        .map((cell) => `${cell.text}${cell.differs ? '*' : ''}`);
      pairs.forEach((pair, i) => {
        const lines = pair.blocks[2].slice(1);
        assert.equal(armour.length, lines.length);
        lines.forEach((line, at) => {
          const [location, ...words] = line.slice(2).split(/\s+/);
          const {cells} = armour[at];
          assert.equal(cells[0].text, location);
          assert.deepEqual(figuresOf(cells, 0), words.slice(0, 3).map((word) => word.replace('*', '')));
          assert.deepEqual(figuresOf(cells, i + 1), words.slice(3, 6), location);
          const how = words.slice(6).join(' ');
          assert.deepEqual(sideOf(cells, i + 1).titles, how ? [`From A: ${how}`] : [], location);
        });
      });

      // The slots: every slot that differs in either pair, with both texts, marked on the one
      // that differs and not on A.
      const slots = await cellsOf('#compare .compare-slots tbody tr');
      const wheres = new Set();
      pairs.forEach((pair, i) => {
        for (const line of pair.blocks[3].slice(1)) {
          const where = line.slice(2, 16).trim();
          wheres.add(where);
          const shownSlot = slots.find((slot) => slot.cells[0].text === where);
          assert.ok(shownSlot, where);
          const [first, other] = [shownSlot.cells[1], shownSlot.cells[2 + i]];
          assert.deepEqual([first.text, first.differs, other.text, other.differs],
                           [line.slice(17, 41).trim(), false, line.slice(41).trim(), true], where);
        }
      });
      assert.equal(slots.length, wheres.size);
      assert.equal(await page.$eval('#compare .compare-verdict', (p) => p.textContent),
                   'Different: the highlighted figures differ from A\'s.');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  });

  // Tab (or Shift+Tab) until the focus is on what `selector` names, as a keyboard user would;
  // each stop on the way must show where the focus is.
  async function tabTo(page, selector, back = false) {
    for (let presses = 0; presses < 40; ++presses) {
      if (await page.evaluate((wanted) => document.activeElement?.matches(wanted), selector)) return;
      if (back) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (back) await page.keyboard.up('Shift');
      await focusShown(page);
    }
    assert.fail(`the keyboard never reached ${selector}`);
  }

  // The focused control is outlined (a tree item by its label).
  async function focusShown(page) {
    const outline = await page.evaluate(() => {
      const focused = document.activeElement;
      if (!focused || focused === document.body) return null;
      const what = focused.id || focused.getAttribute('class') || focused.tagName;
      const drawn = focused.matches('[role="treeitem"]') ? focused.querySelector(':scope > .label') : focused;
      const style = getComputedStyle(drawn.matches('input') ? drawn.closest('.button') || drawn : drawn);
      return {what, style: style.outlineStyle, width: parseFloat(style.outlineWidth)};
    });
    if (outline) assert.ok(outline.style !== 'none' && outline.width >= 2, `no focus shown on ${JSON.stringify(outline)}`);
  }

  const focusedItem = (page) => page.evaluate(() => {
    const item = document.activeElement.closest('[role="treeitem"]');
    return item && {label: item.querySelector(':scope > .label')?.textContent, file: item.dataset.file || '',
                    expanded: item.getAttribute('aria-expanded')};
  });

  describe('the keyboard alone', () => {
    it('opens a folder, walks the tree, opens a leaf, sorts the table, compares two and copies a link', async () => {
      if (!fs.existsSync(tableFolder)) makeTableFolder();
      const page = await h.openPage(`${h.serverOrigin}/index.html`);
      await tabTo(page, '#folder-input');
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press('Space')]);
      await chooser.accept([tableFolder]);
      await page.waitForSelector('#table-view:not([hidden])');
      await page.waitForFunction(() => /variants in/.test(document.getElementById('status').textContent));

      // The tree: the root first, then its chassis as --tree lists them.
      const tree = h.native('--tree', tableFolder).out.split('\n');
      const chassis = tree.filter((line) => /^  \S/.test(line)).map((line) => line.trim());
      await tabTo(page, '#tree [role="treeitem"]');
      assert.equal((await focusedItem(page)).label, 'Table/');
      await page.keyboard.press('ArrowDown');
      assert.equal((await focusedItem(page)).label, chassis[0]);
      await page.keyboard.press('ArrowLeft');
      assert.equal((await focusedItem(page)).expanded, 'false');
      await page.keyboard.press('ArrowDown');
      assert.equal((await focusedItem(page)).label, chassis[1], 'a closed node\'s leaves are passed over');
      await page.keyboard.press('End');
      assert.equal((await focusedItem(page)).file, listed().at(-1).replace(/^Table\//, ''));
      await page.keyboard.press('Home');
      assert.equal((await focusedItem(page)).label, 'Table/');
      // Type-ahead: the letters name a chassis; Right goes into it, Enter opens its first variant.
      await page.keyboard.type('tim');
      const wanted = chassis.find((name) => /^TIMBER/.test(name));
      assert.equal((await focusedItem(page)).label, wanted);
      await page.keyboard.press('ArrowRight');
      const leaf = await focusedItem(page);
      assert.ok(leaf.file, 'on a leaf');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#variant:not([hidden])');
      assert.equal(await page.$eval('#report', (pre) => pre.textContent), h.native(path.join(tableFolder, leaf.file)).out);

      // Copy link, from the keyboard.
      await tabTo(page, '#copy-link', true);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Link copied');
      const made = nativeIn(tableFolder, '--link', '--link-base', `${h.serverOrigin}/index.html`, leaf.file);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), made.out.trim());

      // The table: its tab, then a heading sorts with Enter.
      await tabTo(page, '#tabs .tab.table');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#table-view:not([hidden])');
      await tabTo(page, '#variant-grid [tabindex="0"]');
      const tons = (await headings(page)).indexOf('Tons');
      assert.ok(tons >= 0);
      for (let i = 0; i <= tons; ++i) await page.keyboard.press('ArrowRight');
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval(`#variant-grid thead th:nth-child(${tons + 2})`, (th) => th.getAttribute('aria-sort')),
                   'ascending');
      // The unreadable file has no tonnage and sorts first, then the lightest.
      const lightest = csvOf(readableListed()).slice(1).map((row) => row[tons]).sort((a, b) => a - b);
      // Down to the first two rows, each selected with Space, then Compare selected.
      const rowCells = () => page.$$eval('#variant-grid tbody tr[aria-selected="true"]', (rows) => rows.map(
        (tr) => [...tr.cells].slice(1).map((cell) => cell.textContent)));
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => document.activeElement.closest('tr').cells[1].textContent), 'Table/hch9.mek');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Space');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Space');
      await focusShown(page);
      const picked = await rowCells();
      assert.equal(picked.length, 2);
      assert.deepEqual(picked.map((cells) => cells[tons]), lightest.slice(0, 2));
      // Letters go to the next row whose cell in the keyboard's column starts with them: from
      // the selection's column, the file's.
      await page.keyboard.press('Home');
      await page.keyboard.type('table/md');
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Table/mdg1.mek');
      await tabTo(page, '#compare-selected', true);
      await page.keyboard.press('Enter');
      await page.waitForSelector('#compare-view:not([hidden])');
      assert.equal(await page.$eval('#tabs [aria-current="true"]', (tab) => tab.textContent),
                   `Compare ${picked.map((cells) => cells[0].replace(/^Table\//, '')).join(', ')}`);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  });

  // What a screen reader is given under `selector`: the accessibility tree's nodes, in order,
  // each with its depth; the text runs of a node are left out where its name holds them.
  async function readOut(page, selector) {
    const root = await page.$(selector);
    const snapshot = await page.accessibility.snapshot({root, interestingOnly: false});
    const nodes = [];
    const walk = (node, depth) => {
      if (node.role !== 'InlineTextBox') nodes.push({...node, depth, children: undefined});
      for (const child of node.children || []) walk(child, depth + 1);
    };
    walk(snapshot, 0);
    return nodes;
  }
  const named = (nodes, role) => nodes.filter((node) => node.role === role).map((node) => node.name);

  describe('what a screen reader reads', () => {
    it('reads the tree\'s items with their levels as --tree lists them, marks in their descriptions', async () => {
      const page = await openTable();
      const items = (await readOut(page, '#tree')).filter((node) => node.role === 'treeitem')
        .map(({name, level, expanded}) => ({name, level, expanded}));
      const lines = h.native('--tree', tableFolder).out.trimEnd().split('\n').slice(1);
      assert.deepEqual(items, [{name: 'Table/', level: 1, expanded: true}, ...lines.map((line) => {
        const level = line.startsWith('    ') ? 3 : 2;
        return level === 2 ? {name: line.trim(), level, expanded: true} : {name: line.trim(), level, expanded: undefined};
      })]);
      const unreadable = (await readOut(page, '#tree')).find((node) => node.name === '(hch9.mek)');
      assert.match(unreadable.description, /cannot be read/);
      await page.close();
    });

    it('reads the table as a grid: its headings, then each row\'s cells as --csv has them', async () => {
      const page = await openTable();
      const nodes = await readOut(page, '#variant-grid');
      assert.equal(nodes[0].role, 'grid');
      assert.equal(nodes[0].name, 'Variant Table');
      assert.deepEqual(named(nodes, 'columnheader'), ['Selected and marks', ...await headings(page)]);
      // Row by row, the cells after the selection's; the rows out of sight are not drawn.
      const rows = [];
      for (const node of nodes) {
        if (node.role === 'row') rows.push([]);
        else if (node.role === 'gridcell' && rows.length) rows.at(-1).push(node.name);
      }
      const drawn = rows.filter((cells) => cells.length).map((cells) => cells.slice(1));
      assert.ok(drawn.length >= 5, `${drawn.length} rows read`);
      const tool = csvOf(listed().slice(0, drawn.length).filter((file) => !file.endsWith('hch9.mek'))).slice(1);
      assert.deepEqual(drawn.filter((cells) => cells[0] !== 'Table/hch9.mek'), tool);
      await page.close();
    });

    it('reads the report, each location\'s figures and the slot tables with their headings', async () => {
      const page = await h.openPage(h.fileUrl);
      // The Timber Wolf with more armour on its head than the head takes.
      const file = path.join(h.workDir, 'tbr-heavy-head.mek');
      const bytes = fs.readFileSync(path.join(h.samplesDir, 'tbr1.mek'));
      bytes.writeInt16LE(bytes.readInt16LE(24) + 11, 24); // the head's armour, first of the locations
      fs.writeFileSync(file, bytes);
      await h.pick(page, '#file-input', file);
      await page.waitForSelector('#variant:not([hidden])');
      const sheet = JSON.parse(h.native('--json', file).out);

      const report = await readOut(page, '#report-pane');
      assert.match(report.find((node) => node.role === 'heading').name, /^loadout report$/i);
      assert.equal(named(report, 'StaticText').slice(1).join('').trimEnd(), h.native(file).out.trimEnd());

      // Each box of the diagram, in the order drawn, by its name and figures; the over-armoured
      // Timber Wolf's centre torso says by how much.
      const nodes = await readOut(page, '#sheet');
      const sentence = (location) => {
        const over = location.overMax ? `, over it by ${location.armorFront + location.armorRear - location.maxArmor}` : '';
        return `${location.name[0]}${location.name.slice(1).toLowerCase()}: armour ${location.armorFront} front, ` +
               `${location.armorRear} rear, structure ${location.structure}, most ${location.maxArmor}${over}`;
      };
      const locations = sheet.diagram.cells.map((cell) => sheet.locations.find((one) => one.id === cell.location));
      assert.deepEqual(named(nodes, 'group').filter(Boolean), ['Armour by location', ...locations.map(sentence)]);
      assert.equal(locations.find((location) => location.id === 'HD').overMax, true);

      // A table per location, named by it, a row per slot headed by its number, an item's
      // cell where its run starts.
      const tables = [];
      for (const node of nodes) {
        if (node.role === 'table') tables.push({name: node.name, headings: [], slots: [], items: []});
        const table = tables.at(-1);
        if (!table) continue;
        if (node.role === 'columnheader') table.headings.push(node.name);
        if (node.role === 'rowheader') table.slots.push(node.name);
        if (node.role === 'cell') table.items.push(node.name);
      }
      const slotTables = tables.filter((table) => table.headings[0] === 'Slot');
      assert.deepEqual(slotTables.map((table) => table.name).sort(),
                       sheet.locations.map((location) => `${location.name} ${location.id}`).sort());
      for (const table of slotTables) {
        const location = sheet.locations.find((one) => table.name === `${one.name} ${one.id}`);
        assert.deepEqual(table.headings, ['Slot', 'Item'], table.name);
        if (!location.slotRuns.length) continue;
        assert.deepEqual(table.slots, location.slots.map((_, i) => String(i + 1)), table.name);
        assert.deepEqual(table.items, location.slotRuns.map((run) => run.name), table.name);
      }
      // The weapons table: its headings as the core's columns.
      const weapons = tables.find((table) => table.name === sheet.weaponsTable.title);
      assert.deepEqual(weapons.headings, sheet.weaponsTable.columns.map((column) => column.heading));
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it('walks the diagram\'s boxes with the arrow keys as they are drawn', async () => {
      const page = await h.openPage(h.fileUrl);
      await h.pick(page, '#file-input', path.join(h.samplesDir, 'atl1.mek'));
      await page.waitForSelector('#variant:not([hidden])');
      await tabTo(page, '#diagram g.location');
      const at = () => page.evaluate(() => document.activeElement.dataset.location);
      const walked = [await at()];
      for (const key of ['ArrowDown', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowUp',
                         'End', 'Home']) {
        await page.keyboard.press(key);
        await focusShown(page);
        walked.push(await at());
      }
      assert.deepEqual(walked, ['HD', 'CT', 'LT', 'LA', 'LA', 'LL', 'RL', 'RT', 'LL', 'HD']);
      assert.equal(await page.$$eval('#diagram g.location[tabindex="0"]', (groups) => groups.length), 1);
      await page.close();
    });
  });

  describe('contrast', () => {
    it('keeps text at 4.5:1 and marks at 3:1 in the light and the dark scheme', async () => {
      const page = await openTable();
      // What has a colour of its own: a message, a folder with marks, an unreadable row, a
      // sorted and a selected row, criteria the core cannot read, an over-armoured and an
      // overweight variant with notes of each kind, and a compare.
      const heavyHead = path.join(h.workDir, 'tbr-heavy-head.mek');
      const bytes = fs.readFileSync(path.join(h.samplesDir, 'tbr1.mek'));
      bytes.writeInt16LE(bytes.readInt16LE(24) + 11, 24);
      fs.writeFileSync(heavyHead, bytes);
      const shortfalls = [];
      const check = async (view) => {
        for (const scheme of ['light', 'dark']) {
          await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
          const pairs = await page.evaluate(`(${require('./contrast.js').toString()})()`);
          assert.ok(pairs.length > 40, `${view}, ${scheme}: only ${pairs.length} colours weighed`);
          const weighed = require('node:child_process').spawnSync(h.contrastProgram, {
            encoding: 'utf8', input: pairs.map(({fg, bg}) => `${fg.join(' ')} ${bg.join(' ')}\n`).join('')});
          assert.equal(weighed.status, 0, weighed.stderr);
          const ratios = weighed.stdout.trim().split('\n').map(Number);
          assert.equal(ratios.length, pairs.length);
          pairs.forEach((pair, i) => {
            if (ratios[i] < pair.least)
              shortfalls.push(`${view}, ${scheme}: ${pair.what} (${pair.where}) ${pair.fg} on ${pair.bg}: ${ratios[i]}`);
          });
        }
      };
      await page.click('#variant-grid thead th[data-column="3"]');
      await page.click('#variant-grid tbody tr[aria-rowindex="3"] td:nth-child(3)');
      await page.keyboard.down('Control');
      await page.click('#variant-grid tbody tr[aria-rowindex="4"] td:nth-child(3)');
      await page.keyboard.up('Control');
      await check('the table');
      await setCriteria(page, 'tons:>');
      await page.waitForSelector('#criteria-errors:not([hidden])');
      await check('the criteria refused');
      await setCriteria(page, '');
      await page.click('#compare-selected');
      await page.waitForSelector('#compare-view:not([hidden])');
      await check('the compare');
      await h.pick(page, '#file-input', heavyHead, path.join(h.samplesDir, 'atl2.mek'), path.join(h.samplesDir, 'xyz1.mek'));
      await page.waitForFunction(() => document.querySelectorAll('#tabs .tab.variant').length === 3);
      for (const name of ['tbr-heavy-head.mek', 'atl2.mek', 'xyz1.mek']) {
        await page.evaluate((wanted) => [...document.querySelectorAll('#tabs .tab.variant')]
          .find((tab) => tab.textContent === wanted).click(), name);
        await check(name);
      }
      await h.pick(page, '#file-input', path.join(h.workDir, 'Table', 'hch9.mek'));
      await page.waitForSelector('#messages li');
      await check('a message');
      assert.deepEqual([...new Set(shortfalls)], []);
      await page.close();
    });
  });

  describe('downloads and copies of what is open', () => {
    it('downloads the open variants as --json prints them, one object a line', async () => {
      const page = await h.openPage(h.fileUrl);
      const names = ['tbr1.mek', 'atl2.mek', 'jen1.mek'];
      await h.pick(page, '#file-input', ...names.map((name) => path.join(h.samplesDir, name)));
      await page.waitForFunction(() => document.querySelectorAll('#tabs .tab.variant').length === 3);
      const {name, bytes} = await downloaded(page, () => page.click('#download-json'));
      assert.equal(name, 'variants.jsonl');
      assert.equal(bytes.toString('utf8'), nativeIn(h.samplesDir, '--json', ...names).out);
      await page.close();
    });
  });
};
