// An analytics collector on 127.0.0.1 for the page to upload to: it keeps every batch posted to it
// with the headers it came with, and answers the browser's cross-origin checks as a hosted
// collector would (the page and the collector are on different origins).
import { createServer } from 'node:http';

export async function startCollector() {
  const batches = [];
  const waiters = [];
  const server = createServer((req, res) => {
    const cors = {
      'Access-Control-Allow-Origin': '*',
      'Access-Control-Allow-Methods': 'POST',
      'Access-Control-Allow-Headers': 'Content-Type, Authorization',
    };
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end();
      return;
    }
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      let events = null;
      try {
        events = JSON.parse(body).events;
      } catch {
        // kept as it came: the test sees a batch that is not the game's format
      }
      const batch = { path: req.url, authorization: req.headers.authorization, events, body };
      batches.push(batch);
      for (const w of waiters.splice(0)) w();
      res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end('{}');
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

  // The first batch `match` accepts, waiting up to `timeoutMs` for it.
  const waitForBatch = async (match, timeoutMs) => {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const found = batches.find(match);
      if (found) return found;
      const left = deadline - Date.now();
      if (left <= 0) throw new Error(`no matching batch within ${timeoutMs} ms; got ${batches.length}`);
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        waiters.push(() => (clearTimeout(timer), resolve()));
      });
    }
  };
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return { url: `http://127.0.0.1:${server.address().port}`, batches, waitForBatch, close };
}
