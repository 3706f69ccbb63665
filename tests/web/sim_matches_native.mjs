// The wasm build plays a level as the native one does: both bots win it, within a second of game
// time of each other (the two libms may round a last bit differently).
// Usage: node sim_matches_native.mjs NATIVE_PROGRAM WASM_PROGRAM LEVEL
import { execFileSync } from 'node:child_process';

const [nativeProgram, wasmProgram, level] = process.argv.slice(2);
const simArgs = ['sim', '--level', level, '--bot', '--seconds', '300', '--stop-on', 'game_finished'];

function summary(command, args) {
  try {
    const out = execFileSync(command, [...args, ...simArgs], { encoding: 'utf8', stdio: 'pipe' });
    return JSON.parse(out.trim().split('\n').pop());
  } catch (e) {
    // A crashed wasm loader prints its whole minified source; the end says what went wrong.
    const said = String(e.stderr ?? e.message).split('\n').map((l) => l.slice(0, 300));
    console.error(`${[command, ...args].join(' ')} failed:\n${said.slice(-10).join('\n')}`);
    process.exit(1);
  }
}

const native = summary(nativeProgram, []);
const wasm = summary(process.execPath, [wasmProgram]);
console.log(`native: ${JSON.stringify(native)}`);
console.log(`wasm:   ${JSON.stringify(wasm)}`);
const problems = [];
if (native.result !== 'won') problems.push(`the native bot did not win level ${level}`);
if (wasm.result !== 'won') problems.push(`the wasm bot did not win level ${level}`);
if (Math.abs(native.gameTime - wasm.gameTime) > 1)
  problems.push(`wins ${Math.abs(native.gameTime - wasm.gameTime).toFixed(3)} s of game time apart`);
for (const p of problems) console.error(p);
process.exit(problems.length === 0 ? 0 : 1);
