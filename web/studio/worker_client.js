// The studio's workers: the scenario compiler's module, twice, each a worker
// of the text the page holds (the module, then studio_worker.js). The
// language server has a worker of its own, so that a check never waits for
// the viewer's page, a compile or a new scenario, made in the other.

// One worker: its calls of the module as promises, what its language server
// sends to onLsp, and what goes wrong in it to `failed` (a text to show).
function startWorker(url, onLsp, failed) {
  const worker = new Worker(url);
  const pending = new Map();
  let nextCall = 1;
  let ready;
  const started = new Promise((resolve) => { ready = resolve; });
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.lsp !== undefined) {
      onLsp(message.lsp);
    } else if (message.id !== undefined) {
      const waiting = pending.get(message.id);
      pending.delete(message.id);
      if (message.error !== undefined) waiting.reject(new Error(message.error));
      else waiting.resolve(message.result);
    } else if (message.ready) {
      ready();
    } else if (message.failed) {
      failed(message.failed);
    } else if (message.log) {
      console.warn('scenario compiler: ' + message.log);
    }
  };
  worker.onerror = (event) => failed('the studio\'s worker failed: ' + event.message);
  return {
    worker,
    started,
    call(name, args) {
      const id = nextCall++;
      return new Promise((resolve, reject) => {
        pending.set(id, {resolve, reject});
        worker.postMessage({id, call: name, args});
      });
    },
  };
}

// The two workers of `workerText`:
//   call(name, args)  a call of the module in the tool worker (see
//                     studio_worker.js), resolved with its result
//   started           resolved once the tool worker's module runs
//   transport         the language server's, for LSPClient.connect
// `failed(text)` is told when a worker cannot start or fails.
export function startWorkers(workerText, failed) {
  const url = URL.createObjectURL(new Blob([workerText], {type: 'text/javascript'}));
  const lspHandlers = new Set();
  const server = startWorker(url, (text) => { for (const handler of lspHandlers) handler(text); }, failed);
  const tool = startWorker(url, () => {}, failed);
  return {
    call: tool.call,
    started: tool.started,
    transport: {
      send(message) { server.worker.postMessage({lsp: message}); },
      subscribe(handler) { lspHandlers.add(handler); },
      unsubscribe(handler) { lspHandlers.delete(handler); },
    },
  };
}
