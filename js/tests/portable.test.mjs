// The package's string paths as a page has them, without Node's Buffer: the
// module bound with no platform helpers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';
import { buildDir, hex, nk } from './support.mjs';

const dist = join(buildDir, 'package/dist');
const { bind } = await import(pathToFileURL(join(dist, 'api.mjs')));
const module = new WebAssembly.Module(readFileSync(join(dist, 'nelkaconv.wasm')));
const page = bind(new WebAssembly.Instance(module, {}), {});

test('strings in and out without Buffer, as in a page', () => {
    const cases = ['\ufeffA', 'a\ufeff', '日本語\ud800x', '😀ｶﾞ', ''];
    for (const text of cases)
        for (const charset of ['utf-16le', 'utf-8', 'shift_jis', 'iso-2022-jp']) {
            const bytes = nk.encode(text, charset);
            assert.equal(hex(page.encode(text, charset)), hex(bytes), `${charset} ${JSON.stringify(text)}`);
            assert.equal(page.decode(bytes, charset), nk.decode(bytes, charset), `${charset} ${JSON.stringify(text)}`);
        }
    const decoder = new page.Decoder('utf-16le');
    assert.equal(decoder.decode(Uint8Array.of(0x41, 0x00, 0xff), { stream: true }) + decoder.decode(Uint8Array.of(0xfe)), 'A\ufeff');
});
