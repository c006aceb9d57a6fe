// ESLint's settings for the project's JavaScript: its recommended rules, with the globals of
// where each file runs. Run from the project's folder (scripts/test.sh does):
//   web/test/node_modules/.bin/eslint -c web/test/eslint.config.mjs FILE...
// It lives here, beside the packages it needs (installed by scripts/setup.sh --web into
// web/test/node_modules), and is read with -c, so its patterns are taken from the project's
// folder.

import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build*/', '**/node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // `const { left: _, ...rest } = object` is how the code takes all of an object but some.
      'no-unused-vars': ['error', { ignoreRestSiblings: true }],
    },
  },
  // The page's modules, and the benchmark's floor page that stands in for them.
  {
    files: ['web/*.js', 'web/bench/floor.js'],
    languageOptions: { globals: globals.browser },
  },
  // The service worker.
  {
    files: ['web/sw.js'],
    languageOptions: { globals: globals.serviceworker },
  },
  // Put into the page as a classic script by the benchmark.
  {
    files: ['web/bench/record.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  // Node.js programs: the site's builder and server.
  {
    files: ['web/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  // The tests and the benchmark, for Node.js too; they also hand functions to the browser to
  // run in the page (puppeteer's evaluate), which use the page's globals.
  {
    files: ['web/test/*.mjs', 'web/bench/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  // The parity driver's runner: a CommonJS program for Node.js.
  {
    files: ['tests/parity/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
];
