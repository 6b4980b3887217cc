// eslint's settings for every script of the tree (scripts/lint-js runs it
// here, on the files git knows): its recommended rules everywhere, and for
// each file the module style and the globals of where it runs. The
// studio's scripts keep the settings of their own folder
// (web/studio/eslint.config.js), taken in whole.
// The packages come from the folder web/studio/install.sh fills, which
// lint-js names in STUDIO_NODE_MODULES.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import studio from './web/studio/eslint.config.js';

const modules = process.env.STUDIO_NODE_MODULES;
const require = createRequire(modules ? path.join(modules, 'x.js') : import.meta.url);
const js = require('@eslint/js');
const globals = require('globals');
const root = path.dirname(fileURLToPath(import.meta.url));

// The route viewer's script is one script joined from the parts of
// tools/viewer/page/ in the order viewer.cmake lists them; no part parses
// on its own. Each part is linted as that whole script, and keeps the
// findings on its own lines, numbered as in the part.
const viewerPartLines = new Map();  // a part's file -> {first, count}: its lines in the script
function viewerParts(page) {
  const cmake = fs.readFileSync(path.join(page, '..', 'viewer.cmake'), 'utf8');
  const listed = /set\(viewer_script_parts([^)]*)\)/.exec(cmake);
  if (!listed) throw new Error('tools/viewer/viewer.cmake lists no viewer_script_parts');
  return listed[1].trim().split(/\s+/).map((name) => path.join(page, name + '.js'));
}
const lineCount = (text) => text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
const viewerScript = {
  meta: {name: 'viewer-script'},
  preprocess(text, filename) {
    const parts = viewerParts(path.dirname(filename));
    if (!parts.includes(filename)) return [text];  // not joined: linted alone
    let joined = '';
    for (const part of parts) {
      if (part === filename) {
        viewerPartLines.set(filename, {first: lineCount(joined) + 1, count: lineCount(text)});
        joined += text;
      } else {
        joined += fs.readFileSync(part, 'utf8');
      }
    }
    return [joined];
  },
  postprocess(messageLists, filename) {
    const messages = messageLists.flat();
    const part = viewerPartLines.get(filename);
    if (part === undefined) return messages;
    const {first, count} = part;
    // (A finding of no line, about the whole script, goes with its first
    // part.)
    return messages
        .filter((m) => (m.line ? m.line >= first && m.line < first + count : first === 1))
        .map((m) => ({
          ...m,
          ...(m.line ? {line: m.line - first + 1} : {}),
          ...(m.endLine ? {endLine: m.endLine - first + 1} : {}),
        }));
  },
};

// The C functions the WebAssembly module exports, as web/CMakeLists.txt
// lists them.
function moduleExports() {
  const cmake = fs.readFileSync(path.join(root, 'web/CMakeLists.txt'), 'utf8');
  const listed = /set\(exported_functions([^)]*)\)/.exec(cmake);
  if (!listed) throw new Error('web/CMakeLists.txt lists no exported_functions');
  return Object.fromEntries(listed[1].trim().split(/\s+/).map((name) => [name, 'readonly']));
}

export default [
  js.configs.recommended,
  ...studio.map((entry) => ({...entry, basePath: 'web/studio'})),
  {
    // The viewer's page: in a browser, or in a VS Code webview, which
    // gives it acquireVsCodeApi.
    files: ['tools/viewer/page/*.js'],
    processor: viewerScript,
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {...globals.browser, acquireVsCodeApi: 'readonly'},
    },
  },
  {
    // The VS Code extension and its test in Node: CommonJS.
    files: ['editors/vscode/src/*.js', 'editors/vscode/tests/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'commonjs', globals: globals.node},
  },
  {
    // The WebAssembly module's API: a plain script that runs inside the
    // module (its --post-js), in a browser or in Node, beside the module
    // object and the C functions web/CMakeLists.txt exports.
    files: ['web/module_api.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {
        ...globals['shared-node-browser'],
        Module: 'readonly',
        HEAPU8: 'readonly',
        ...moduleExports(),
      },
    },
  },
  {
    // The Node tools and tests: ES modules.
    files: [
      'tools/viewer/browser_test/*.mjs', 'editors/vscode/workbench_test/*.mjs', 'web/differential/*.mjs',
      'eslint.config.mjs',
    ],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.nodeBuiltin},
  },
  {
    // The functions the browser tests hand to page.evaluate and
    // page.waitForFunction run in the page.
    files: ['tools/viewer/browser_test/*.mjs'],
    languageOptions: {
      globals: {window: 'readonly', document: 'readonly', requestAnimationFrame: 'readonly', KeyboardEvent: 'readonly'},
    },
  },
  {
    files: ['editors/vscode/workbench_test/*.mjs'],
    languageOptions: {globals: {document: 'readonly'}},
  },
];
