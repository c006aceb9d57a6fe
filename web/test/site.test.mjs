// The site's build finds the page's modules by following their imports, and preloads every
// module that a preloaded one imports (web/site.mjs): a module added to the page needs no list
// to be edited. It ships the scripts and the style sheet without their comments. No browser
// needed.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import * as espree from 'espree';

import { pageModules, preloadAll, stripScriptComments, stripStyleComments } from '../site.mjs';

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

// The shipped scripts lose their comments and nothing else: a comment's look-alikes inside
// strings, template literals and regular expressions stay, and the code reads the same.
const SCRIPT = [
  '// The first line, a comment.',
  "import { x } from './x.js'; // where x comes from",
  '',
  '/* A block',
  '   of two lines. */',
  'const url = "https://example.org/a//b"; /* after the code */',
  "const slashes = '// not a comment', stars = '/* nor this */';",
  'const template = `// kept ${x /* gone */ + 1} /* kept */`;',
  'const pattern = /\\/\\/[^/]*\\/\\*/g, divided = 4 / 2 / 1;',
  'function f() {',
  '  return /* a comment between return and its value */ x;',
  '}',
  'let a = 1 /* a line break inside',
  '  this comment ends the statement */',
  'let b = a',
  '/**/-1;',
  'export { url, slashes, stars, template, pattern, divided, f, b };',
  '// The end.',
  '',
].join('\n');

test('a script without its comments: the same code, token for token, the rest kept', () => {
  const stripped = stripScriptComments(SCRIPT);
  for (const kept of [
    '"https://example.org/a//b"',
    "'// not a comment'",
    "'/* nor this */'",
    '`// kept ${x',
    '} /* kept */`',
    '/\\/\\/[^/]*\\/\\*/g',
    '4 / 2 / 1',
  ])
    assert.ok(stripped.includes(kept), kept);
  for (const gone of ['first line', 'where x', 'A block', 'after the code', 'gone', 'The end'])
    assert.ok(!stripped.includes(gone), gone);
  // The lines the comments stood on go too; a comment that holds a line break leaves one.
  assert.equal(
    stripped.split('\n').slice(0, 4).join('\n'),
    [
      "import { x } from './x.js';",
      'const url = "https://example.org/a//b";',
      "const slashes = '// not a comment', stars = '/* nor this */';",
      'const template = `// kept ${x + 1} /* kept */`;',
    ].join('\n'),
  );
  assert.match(stripped, /^ {2}return x;$/m);
  assert.match(stripped, /^let a = 1\nlet b = a\n-1;$/m);
  assert.ok(stripped.endsWith('};\n'));
  // Token for token the same, with a line break before the same tokens, no comment left.
  const options = { ecmaVersion: 'latest', sourceType: 'module', comment: true, loc: true };
  const read = (code) => {
    const tokens = espree.tokenize(code, options);
    return {
      comments: tokens.comments.length,
      tokens: tokens.map((token, i) => [
        token.type,
        token.value,
        i > 0 && token.loc.start.line > tokens[i - 1].loc.end.line,
      ]),
    };
  };
  assert.deepEqual(read(stripped).tokens, read(SCRIPT).tokens);
  assert.equal(read(stripped).comments, 0);
  assert.equal(stripScriptComments(stripped), stripped);
});

test('a classic script is read as one, and a script that does not parse fails the build', () => {
  // In a classic script (the service worker) <!-- begins a comment.
  assert.equal(stripScriptComments('a = 1; <!-- old\nb = 2;\n', 'script'), 'a = 1;\nb = 2;\n');
  assert.throws(() => stripScriptComments('const = 1; // no name\n'), /./);
});

test('a style sheet without its comments, its strings and addresses kept', () => {
  const css = [
    '/* The sheet. */',
    '',
    'a::after {',
    '  content: "/* kept */";  /* gone */',
    '  background: url(/img/*x.png);',
    "  --quote: '\\'/* kept too */';",
    '  /* gone as well */',
    '  color: red;',
    '}',
    '',
  ].join('\n');
  assert.equal(
    stripStyleComments(css),
    [
      '',
      'a::after {',
      '  content: "/* kept */";',
      '  background: url(/img/*x.png);',
      "  --quote: '\\'/* kept too */';",
      '  color: red;',
      '}',
      '',
    ].join('\n'),
  );
});
