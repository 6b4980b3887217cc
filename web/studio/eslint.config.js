// eslint's settings for the studio's scripts (web/studio/lint.sh runs it
// here): its recommended rules everywhere; the page's modules in the
// browser; the worker, a plain script, after the module's glue; the tools
// and this file in Node. The tree's eslint.config.mjs takes them in whole
// for this folder.
// The packages come from the folder install.sh fills, which lint.sh names
// in STUDIO_NODE_MODULES; without it, from a node_modules beside this file.
import {createRequire} from 'node:module';
import path from 'node:path';

const modules = process.env.STUDIO_NODE_MODULES;
const require = createRequire(modules ? path.join(modules, 'x.js') : import.meta.url);
const js = require('@eslint/js');
const globals = require('globals');

export default [
  js.configs.recommended,
  {
    // (Each file's globals are those of every entry that takes it: the
    // worker and this file are kept out of the page's.)
    files: ['**/*.js'],
    ignores: ['studio_worker.js', 'eslint.config.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.browser},
  },
  {
    // The module's glue stands before it in the worker's text.
    files: ['studio_worker.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {...globals.worker, createScenarioCompiler: 'readonly', kModuleBase64: 'readonly'},
    },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.node},
  },
  {
    // The functions the test hands to page.evaluate run in the page.
    files: ['studio_test.mjs'],
    languageOptions: {
      globals: {window: 'readonly', document: 'readonly', DataTransfer: 'readonly', DragEvent: 'readonly'},
    },
  },
];
