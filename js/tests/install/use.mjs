// The package from an ES module, as a user installs it.
import assert from 'node:assert/strict';
import { charsetExists, convert, decode, Encoder, DecoderStream } from 'nelkaconv';

assert.equal(charsetExists('Windows-31J'), true);
const jis = convert(new TextEncoder().encode('メール'), 'utf-8', 'iso-2022-jp');
assert.equal(Buffer.from(jis).toString('latin1'), '\x1b$B%a!<%k\x1b(B');
assert.equal(decode(jis, 'iso-2022-jp'), 'メール');
const encoder = new Encoder('shift_jis', { unmappable: 'question' });
assert.equal(Buffer.from(encoder.encode('a😀')).toString('latin1'), 'a?');
assert.equal(encoder.problems.unmappable, 1);
assert.ok(new DecoderStream('euc-jp').readable instanceof ReadableStream);
console.log('esm: ok');
