// The site's build finds the page's modules by following their imports, and preloads every
// module that a preloaded one imports (web/site.mjs): a module added to the page needs no list
// to be edited. No browser needed.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { pageModules, preloadAll } from '../site.mjs';

const PAGE = `<!doctype html>
<head>
<link rel="stylesheet" href="look.css">
<script type="module" src="start.js" async></script>
<link rel="preload" href="core.wasm" as="fetch" type="application/wasm" crossorigin>
<link rel="modulepreload" href="first.js">
<link rel="modulepreload" href="second.js">
</head>
`;

const MODULES = {
  // The start-up script asks for the others when it runs; later for one more.
  'start.js':
    "const later = () => import('./later.js');\nimport('./first.js');\nimport('./second.js');\n",
  'first.js': "import { b } from './shared.js';\nexport const a = b;\n",
  'second.js': [
    'import {',
    '  b,',
    '  c,',
    "} from './shared.js';",
    "import './effect.js';",
    "export { d } from './deep.js';",
    '',
  ].join('\n'),
  'shared.js': "import { d } from './deep.js';\nexport const b = d, c = d;\n",
  'deep.js': 'export const d = 1;\n',
  'effect.js': 'globalThis.e = 1;\n',
  'later.js': "import { d } from './deep.js';\nexport const l = d;\n",
};

const folders = [];
after(() => Promise.all(folders.map((folder) => rm(folder, { recursive: true, force: true }))));

async function folderWith(files) {
  const folder = await mkdtemp(join(tmpdir(), 'tarvelo-site-'));
  folders.push(folder);
  for (const [name, text] of Object.entries(files)) await writeFile(join(folder, name), text);
  return folder;
}

const preloaded = (page) =>
  [...page.matchAll(/rel="modulepreload" href="([^"]+)"/g)].map((match) => match[1]);

test('every module the page reaches is in the site, dynamic imports included', async () => {
  const modules = await pageModules(await folderWith(MODULES), PAGE);
  assert.deepEqual([...modules.keys()].sort(), Object.keys(MODULES).sort());
  assert.equal(modules.get('deep.js'), MODULES['deep.js']);
});

test('a preloaded module brings links for what it imports, each once, after its own', async () => {
  const modules = await pageModules(await folderWith(MODULES), PAGE);
  const page = preloadAll(PAGE, modules);
  // later.js is imported only when asked for: not fetched early.
  assert.deepEqual(preloaded(page), ['first.js', 'shared.js', 'deep.js', 'second.js', 'effect.js']);
  assert.match(
    page,
    /<link rel="preload" href="core.wasm"[^>]*>\n<link rel="modulepreload" href="first.js">\n/,
  );
  // What is there already is not added again.
  assert.equal(preloadAll(page, modules), page);
});

test('a module that is not there, or not beside the page, is an error that names it', async () => {
  const cases = [
    [{ ...MODULES, 'deep.js': undefined }, /deep\.js/],
    [
      { ...MODULES, 'first.js': "import { x } from '../elsewhere/x.js';\n" },
      /first\.js imports \.\.\/elsewhere\/x\.js/,
    ],
    [{ ...MODULES, 'first.js': "import { x } from 'package';\n" }, /first\.js imports package/],
  ];
  for (const [files, error] of cases) {
    const present = Object.fromEntries(
      Object.entries(files).filter(([, text]) => text !== undefined),
    );
    await assert.rejects(pageModules(await folderWith(present), PAGE), error);
  }
});
