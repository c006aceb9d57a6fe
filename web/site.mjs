// Puts the site together from its parts: every file but the page (index.html) and the service
// worker (sw.js) gets the digest of its contents in its name (tarvelo.css becomes
// tarvelo.0123456789abcdef.css), and every file that names another is written with the other's
// new name. A file of one build is then never taken for the same file of another: a browser or
// a host may keep it for as long as it likes, and a page can only ever load the files of its
// own build. The version of the build, a digest of the page (which names every other file) and
// of the worker's template, goes into the page and the worker, and the worker gets the list of
// the files with the digest of each, which it checks before it keeps a new version.
//
// The page's modules are listed nowhere by hand: they are the scripts the page names and every
// module these import, found by following their import statements (pageModules), and the page
// gets a modulepreload link for every module that a module it preloads imports (preloadAll).
//
// The site's scripts and style sheet go without their comments (shippedText): the sources are
// written to be read, the site to be fetched. Only the copy in the site changes.
//
// Usage: node web/site.mjs FOLDER PART...   where a PART is a file, or NAME=FILE to give it the
// name NAME in the site; FOLDER is made anew. The page's part (index.html) brings its modules
// from its own folder.

import { createHash } from 'node:crypto';
import { mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { basename, dirname, extname, join } from 'node:path';

export const PAGE = 'index.html';
export const WORKER = 'sw.js';
// The worker's list of files, a string in its template so that the template is JavaScript too.
const FILES_MARK = "'@FILES@'";
const textual = new Set(['.html', '.css', '.js', '.mjs', '.webmanifest', '.json', '.svg']);

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// A quoted name of a file ('tarvelo.js', "./tarvelo.js") in a text.
const quoted = (name) => new RegExp(`(['"])(\\./)?${escape(name)}\\1`, 'g');

// Each part's references to the others written with their new names.
function rename(text, names) {
  for (const [from, to] of names)
    text = text.replace(quoted(from), (_, quote, dot = '') => `${quote}${dot}${to}${quote}`);
  return text;
}

// ---- Comments out -----------------------------------------------------------------------

// The JavaScript tokenizer and parser of the lint tools (espree, ESLint's own parser), from the
// browser tests' packages in web/test/node_modules (scripts/setup.sh --web installs them).
let espree;
function javaScriptParser() {
  if (!espree) {
    const require = createRequire(new URL('./test/package.json', import.meta.url));
    try {
      espree = require('espree');
    } catch (error) {
      throw new Error(
        `the site's build needs espree in web/test/node_modules (scripts/setup.sh --web): ${error.message}`,
        { cause: error },
      );
    }
  }
  return espree;
}

const lineBreak = /[\n\r\u2028\u2029]/;
// The space at the start of a gap's last line: the indentation of the token after it.
const indentation = (gap) =>
  /^[^\S\n\r\u2028\u2029]*/.exec(
    gap.slice(gap.search(/[\n\r\u2028\u2029][^\n\r\u2028\u2029]*$/) + 1),
  )[0];

// The tokens of a script, and for each but the first whether a line break comes before it (in
// the space before it or in a comment there): together these decide how the script reads.
function tokensOf(code, sourceType) {
  const options = { ecmaVersion: 'latest', sourceType, comment: true, range: true };
  const tokens = javaScriptParser().tokenize(code, options);
  let end = 0;
  const read = tokens.map((token, index) => {
    const broken = index > 0 && lineBreak.test(code.slice(end, token.range[0]));
    end = token.range[1];
    return { type: token.type, value: token.value, broken };
  });
  return { tokens, comments: tokens.comments, read };
}

// A script (sourceType 'module', or 'script' for a classic one such as the service worker)
// without its comments. Only the space between two tokens that holds a comment changes: it
// becomes a line break with the next line's indentation where it held a line break (in a comment
// too, which is how the language reads such a comment), else a space; the code is the same token
// for token, with line breaks between the same tokens. The result is parsed again and compared,
// token for token: a build that would change the code fails.
export function stripScriptComments(code, sourceType = 'module', name = 'the script') {
  const { tokens, comments, read } = tokensOf(code, sourceType);
  if (!comments.length) return code;
  let text = '';
  let end = 0; // where the previous token ends
  let next = 0; // the first comment not yet passed
  for (const token of [...tokens, null]) {
    const start = token ? token.range[0] : code.length;
    const gap = code.slice(end, start);
    let commented = false;
    while (next < comments.length && comments[next].range[0] < start) {
      commented = true;
      next++;
    }
    // Before the first token nothing, after the last a line break if there was one.
    if (!commented) text += gap;
    else if (token && text) text += lineBreak.test(gap) ? `\n${indentation(gap)}` : ' ';
    else if (!token && text && lineBreak.test(gap)) text += '\n';
    if (token) {
      text += code.slice(token.range[0], token.range[1]);
      end = token.range[1];
    }
  }

  let again;
  try {
    javaScriptParser().parse(text, { ecmaVersion: 'latest', sourceType });
    again = tokensOf(text, sourceType);
  } catch (error) {
    throw new Error(`${name} without its comments does not parse: ${error.message}`, {
      cause: error,
    });
  }
  const same = (a, b) => a.type === b.type && a.value === b.value && a.broken === b.broken;
  const changed = read.findIndex(
    (token, index) => !again.read[index] || !same(token, again.read[index]),
  );
  if (again.comments.length || again.read.length !== read.length || changed >= 0)
    throw new Error(`${name} without its comments is not the same code (token ${changed})`);
  return text;
}

// A style sheet without its comments: a comment that stands alone on its lines goes with them,
// one at the end of a line with the space before it, one at the start of a line with the space
// after it; one between code on both sides stays (taken out, it could join what it parts).
// Strings, escapes and unquoted url(...) are passed over whole.
export function stripStyleComments(css) {
  const blank = /^[ \t\r\f]*$/;
  let text = '';
  let i = 0;
  let from = 0; // the source not yet copied begins here
  while (i < css.length) {
    const char = css[i];
    if (char === '\\') i += 2;
    else if (char === '"' || char === "'") {
      i++;
      while (i < css.length && css[i] !== char && css[i] !== '\n') i += css[i] === '\\' ? 2 : 1;
      i++;
    } else if (/^url\(\s*[^\s'")]/i.test(css.slice(i, i + 6)) && !/[\w-]/.test(css[i - 1] ?? '')) {
      const close = css.indexOf(')', i);
      i = close < 0 ? css.length : close + 1;
    } else if (char === '/' && css[i + 1] === '*') {
      const close = css.indexOf('*/', i + 2);
      const end = close < 0 ? css.length : close + 2;
      text += css.slice(from, i);
      const lineEnd = css.indexOf('\n', end) < 0 ? css.length : css.indexOf('\n', end);
      const before = text.slice(text.lastIndexOf('\n') + 1);
      const after = css.slice(end, lineEnd);
      if (blank.test(before) && blank.test(after)) {
        text = text.slice(0, text.length - before.length);
        from = i = Math.min(lineEnd + 1, css.length);
      } else if (blank.test(after)) {
        text = text.replace(/[ \t\f]*$/, '');
        from = i = end;
      } else if (blank.test(before)) {
        from = i = end + /^[ \t\f]*/.exec(after)[0].length;
      } else {
        text += css.slice(i, end);
        from = i = end;
      }
    } else i++;
  }
  return text + css.slice(from);
}

// A part as the site ships it: scripts and style sheets without their comments.
function shippedText(name, text) {
  const extension = extname(name);
  if (extension === '.css') return stripStyleComments(text);
  if (extension === '.js' || extension === '.mjs')
    return stripScriptComments(text, name === WORKER ? 'script' : 'module', name);
  return text;
}

// ---- The site ---------------------------------------------------------------------------

// parts: a Map of the name in the site to the contents; the worker's part is its template, with
// @VERSION@ and '@FILES@' to fill in, the page's holds @VERSION@ too. Gives the version.
export async function assembleSite(given, folder) {
  for (const name of [PAGE, WORKER])
    if (!given.has(name)) throw new Error(`the site has no ${name}`);
  // The version is of the worker's template as written, the worker shipped without comments.
  const parts = new Map(
    [...given].map(([name, body]) => [
      name,
      textual.has(extname(name)) ? Buffer.from(shippedText(name, body.toString())) : body,
    ]),
  );
  const names = new Map(); // old name to new name
  const contents = new Map(); // new name to contents
  const pending = new Set([...parts.keys()].filter((name) => name !== PAGE && name !== WORKER));
  const mentions = (name, other) =>
    textual.has(extname(name)) && quoted(other).test(parts.get(name).toString());
  // A part is named once every part that it names has its new name: the files that name no
  // other first, the page last.
  while (pending.size) {
    const ready = [...pending].filter(
      (name) => ![...pending].some((other) => other !== name && mentions(name, other)),
    );
    if (!ready.length)
      throw new Error(`the parts name each other in a circle: ${[...pending].join(', ')}`);
    for (const name of ready) {
      const body = textual.has(extname(name))
        ? Buffer.from(rename(parts.get(name).toString(), names))
        : parts.get(name);
      const extension = extname(name);
      const newName = `${basename(name, extension)}.${sha256(body).slice(0, 16)}${extension}`;
      names.set(name, newName);
      contents.set(newName, body);
      pending.delete(name);
    }
  }
  const page = rename(parts.get(PAGE).toString(), names);
  const template = parts.get(WORKER).toString();
  if (!page.includes('@VERSION@')) throw new Error(`${PAGE} has no @VERSION@`);
  for (const mark of ['@VERSION@', FILES_MARK])
    if (!template.includes(mark)) throw new Error(`${WORKER} has no ${mark}`);
  const version = sha256(page + given.get(WORKER).toString()).slice(0, 16);
  const pageBody = Buffer.from(page.replaceAll('@VERSION@', version));
  contents.set(PAGE, pageBody);

  const files = { [PAGE]: sha256(pageBody) };
  for (const [name, body] of [...contents].sort(([a], [b]) => a.localeCompare(b)))
    files[name] = sha256(body);
  const list = JSON.stringify(files, null, 2);
  contents.set(
    WORKER,
    Buffer.from(template.replaceAll('@VERSION@', version).replace(FILES_MARK, () => list)),
  );

  await rm(folder, { recursive: true, force: true });
  await mkdir(folder, { recursive: true });
  for (const [name, body] of contents) await writeFile(join(folder, name), body);
  return version;
}

// The parts a built site was put together from, given the worker's template: the names and
// references without their digests, the page without its version (the scripts and the style
// sheet as shipped, without their comments). Assembled again, they give
// the same site; the tests make a changed build of a site this way.
export async function partsOf(folder, template) {
  const files = (await readdir(folder)).filter((name) => name !== WORKER);
  const worker = await readFile(join(folder, WORKER), 'utf8');
  const version = /const VERSION = '([0-9a-f]+)'/.exec(worker)[1];
  const plain = new Map(
    files.map((name) => [name, name.replace(/\.[0-9a-f]{16}(\.[a-z0-9]+)$/, '$1')]),
  );
  const parts = new Map([[WORKER, Buffer.from(template)]]);
  for (const name of files) {
    let body = await readFile(join(folder, name));
    if (textual.has(extname(name))) {
      let text = body.toString();
      for (const [from, to] of plain)
        if (from !== to)
          text = text.replace(quoted(from), (_, q, dot = '') => `${q}${dot}${to}${q}`);
      if (name === PAGE) text = text.replaceAll(version, '@VERSION@');
      body = Buffer.from(text);
    }
    parts.set(plain.get(name), body);
  }
  return parts;
}

// The modules a script imports, in the order its text names them: static ones (import and
// export ... from) and, unless only static ones are asked for, dynamic ones (import('./x.js')).
// The page's modules all lie in its own folder and name each other './name.js'.
const staticImport =
  /^[ \t]*(?:import|export)\b[^'";]*?\bfrom\s*(['"])([^'"]*)\1|^[ \t]*import\s*(['"])([^'"]*)\3/gm;
const dynamicImport = /\bimport\s*\(\s*(['"])([^'"]*)\1\s*\)/g;
function importsOf(name, text, { staticOnly = false } = {}) {
  const found = [];
  for (const pattern of staticOnly ? [staticImport] : [staticImport, dynamicImport]) {
    for (const match of text.matchAll(pattern)) found.push([match.index, match[2] ?? match[4]]);
  }
  return found
    .sort(([a], [b]) => a - b)
    .map(([, specifier]) => {
      const local = /^\.\/([^/]+)$/.exec(specifier);
      if (!local)
        throw new Error(
          `${name} imports ${specifier}: the page's modules name each other './name.js'`,
        );
      return local[1];
    });
}

// The scripts the page names: its module scripts and the modules it preloads.
const pageScripts = (page) =>
  [
    ...page.matchAll(
      /<(?:script\b[^>]*\bsrc|link\b[^>]*\brel="modulepreload"[^>]*\bhref)="([^"]+)"/g,
    ),
  ].map((match) => match[1]);

// The modules of the page (index.html's text) in the folder: the scripts it names and every
// module they import, directly or through others. A Map of the name to the contents.
export async function pageModules(folder, page) {
  const modules = new Map();
  const queue = pageScripts(page);
  while (queue.length) {
    const name = queue.shift();
    if (modules.has(name)) continue;
    let text;
    try {
      text = await readFile(join(folder, name), 'utf8');
    } catch (error) {
      throw new Error(`the page's module ${name} is not in ${folder}: ${error.message}`, {
        cause: error,
      });
    }
    modules.set(name, text);
    queue.push(...importsOf(name, text));
  }
  return modules;
}

// The page with a modulepreload link, after each it has, for every module that module imports
// statically, directly or through others, and no link before: the browser then fetches them at
// once instead of one import after another. A module imported only dynamically is fetched when
// it is asked for.
export function preloadAll(page, modules) {
  const linked = new Set(pageScripts(page));
  const link = /^([ \t]*)<link\b[^>]*\brel="modulepreload"[^>]*\bhref="([^"]+)"[^>]*>$/gm;
  return page.replace(link, (line, indent, name) => {
    const added = [];
    const queue = importsOf(name, modules.get(name), { staticOnly: true });
    while (queue.length) {
      const next = queue.shift();
      if (linked.has(next)) continue;
      linked.add(next);
      added.push(`\n${indent}<link rel="modulepreload" href="${next}">`);
      queue.push(...importsOf(next, modules.get(next), { staticOnly: true }));
    }
    return line + added.join('');
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, ...arguments_] = process.argv.slice(2);
  if (!folder || !arguments_.length) {
    console.error('usage: node site.mjs FOLDER PART...   (a PART is FILE or NAME=FILE)');
    process.exit(2);
  }
  const parts = new Map();
  for (const argument of arguments_) {
    const [name, file] = argument.includes('=')
      ? argument.split('=', 2)
      : [basename(argument), argument];
    parts.set(name, await readFile(file));
    if (name === PAGE) {
      const page = parts.get(PAGE).toString();
      const modules = await pageModules(dirname(file), page);
      for (const [module, text] of modules) parts.set(module, Buffer.from(text));
      parts.set(PAGE, Buffer.from(preloadAll(page, modules)));
    }
  }
  console.log(await assembleSite(parts, folder));
}
