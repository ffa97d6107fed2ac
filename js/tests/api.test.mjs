// The package's own rules: names, fatal, problem counts and their offsets,
// detection, and a clear error for each bad argument.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { hex, nk } from './support.mjs';

const bytes = (...values) => Uint8Array.from(values);

test('names and aliases in any letter case; unknown names', () => {
    const cases = [
        ['Shift_JIS', 'shift_jis'],
        ['windows-31j', 'shift_jis'],
        ['CP932', 'shift_jis'],
        ['EUC-JP', 'euc-jp'],
        ['eucJP-ms', 'euc-jp'],
        ['ISO-2022-JP', 'iso-2022-jp'],
        ['iso-2022-jp-1', 'iso-2022-jp-1'],
        ['UTF8', 'utf-8'],
        ['utf-16', 'utf-16'],
        ['UTF-16BE', 'utf-16be'],
    ];
    for (const [name, canonical] of cases) {
        assert.equal(nk.charsetExists(name), true, name);
        assert.equal(nk.canonicalName(name), canonical, name);
    }
    for (const name of ['', 'latin1', 'shift_jis ', 'utf-8\0', 'x'.repeat(300), 42, null, undefined]) {
        assert.equal(nk.charsetExists(name), false, String(name));
        assert.equal(nk.canonicalName(name), null);
    }
    assert.equal(nk.charsets().length, 11);
});

test('fatal throws TypeError as TextDecoder does, and the decoder goes on afresh', () => {
    const cases = [
        ['shift_jis', bytes(0x41, 0x81, 0x7f)],
        ['shift_jis', bytes(0x93)],
        ['euc-jp', bytes(0xa4, 0x41)],
        ['iso-2022-jp', bytes(0x1b, 0x24, 0x42, 0x21)],
        ['utf-8', bytes(0xe3, 0x81)],
        ['utf-8', bytes(0xed, 0xa0, 0x80)],
        ['utf-16le', bytes(0x00, 0xdc)],
    ];
    for (const [charset, input] of cases) {
        const decoder = new nk.Decoder(charset, { fatal: true });
        assert.equal(decoder.fatal, true);
        assert.throws(() => decoder.decode(input), TypeError, `${charset} ${hex(input)}`);
        assert.equal(decoder.decode(nk.encode('A', charset)), 'A');
        if (charset === 'utf-8') assert.throws(() => new TextDecoder('utf-8', { fatal: true }).decode(input), TypeError);
    }
    assert.equal(new nk.Decoder('shift_jis', { fatal: true }).decode(bytes(0x93, 0xfa)), '日');
});

test('a fatal encoder throws TypeError at an unmappable character or a lone surrogate', () => {
    for (const text of ['a😀', 'a\ud800b', 'Ж\udc00']) assert.throws(() => new nk.Encoder('shift_jis', { fatal: true }).encode(text), TypeError, text);
    assert.equal(hex(new nk.Encoder('shift_jis', { fatal: true }).encode('日本')), '93fa967b');
});

test('problem counts and the offsets of the first of each', () => {
    const cases = [
        // charset, input, text, malformed, firstMalformed
        ['shift_jis', bytes(0x41, 0x81, 0x41, 0x82), 'A、\ufffd', 1, 3],
        ['shift_jis', bytes(0x81, 0x20, 0x82, 0x0a), '\ufffd \ufffd\n', 2, 0],
        ['euc-jp', bytes(0x61, 0x8f, 0xa2, 0x61), 'a\ufffd\ufffda', 2, 1],
        ['utf-8', bytes(0x61, 0xf0, 0x9f, 0x98, 0xe3, 0x81, 0x82), 'a\ufffdあ', 1, 1],
        ['utf-16', bytes(0xfe, 0xff, 0x30, 0x42, 0xd8, 0x00), 'あ\ufffd', 1, 4],
    ];
    for (const [charset, input, text, malformed, firstMalformed] of cases) {
        const decoder = new nk.Decoder(charset);
        assert.equal(decoder.decode(input), text, `${charset} ${hex(input)}`);
        assert.deepEqual(decoder.problems, { malformed, unmappable: 0, firstMalformed, firstUnmappable: -1 }, `${charset} ${hex(input)}`);
    }
    const encoder = new nk.Encoder('iso-2022-jp', { unmappable: 'question' });
    assert.equal(Buffer.from(encoder.encode('ab😀c€')).toString('latin1'), 'ab?c?');
    assert.deepEqual(encoder.problems, { malformed: 0, unmappable: 2, firstMalformed: -1, firstUnmappable: 2 });
    const transcoder = new nk.Transcoder('euc-jp', 'shift_jis-jis');
    assert.equal(hex(transcoder.convert(bytes(0x61, 0xad, 0xa1, 0xa4))), '61' + '81ac' + '81ac');
    assert.deepEqual(transcoder.problems, { malformed: 1, unmappable: 1, firstMalformed: 3, firstUnmappable: 1 });
});

test('the options reach the library', () => {
    assert.equal(hex(nk.encode('ｶﾞ', 'iso-2022-jp')), hex(Buffer.from('\x1b$B%,\x1b(B', 'latin1')));
    assert.equal(hex(nk.encode('ｶﾞ', 'iso-2022-jp', { hankakuKana: true })), hex(Buffer.from('\x1b(I6^\x1b(B', 'latin1')));
    assert.equal(hex(nk.encode('丂', 'iso-2022-jp')), hex(Buffer.from('\x1b$B".\x1b(B', 'latin1')));
    assert.equal(hex(nk.encode('丂', 'iso-2022-jp', { jisX0212: true })), hex(Buffer.from('\x1b$(D0!\x1b(B', 'latin1')));
    assert.equal(nk.decode(bytes(0xa1, 0xc1), 'euc-jp'), '\uff5e');
    assert.equal(nk.decode(bytes(0xa1, 0xc1), 'euc-jp-jis'), '\u301c');
    assert.equal(hex(nk.encode('a', 'utf-16')), 'fffe6100');
});

test('detect: charset, ASCII, byte order mark, line ends, binary', () => {
    const sjis = nk.encode('日本語のテキスト\r\n', 'shift_jis');
    const cases = [
        [sjis, { charset: 'shift_jis', ascii: false, bomLength: 0, lineEnds: ['crlf'] }],
        [nk.encode('日本語のテキスト\n', 'euc-jp'), { charset: 'euc-jp', ascii: false, bomLength: 0, lineEnds: ['lf'] }],
        [nk.encode('日本語\n', 'iso-2022-jp'), { charset: 'iso-2022-jp', ascii: false, bomLength: 0, lineEnds: ['lf'] }],
        [bytes(0xef, 0xbb, 0xbf, 0x61, 0x0d), { charset: 'utf-8', ascii: false, bomLength: 3, lineEnds: ['cr'] }],
        [nk.encode('ab\n', 'utf-16'), { charset: 'utf-16le', ascii: false, bomLength: 2, lineEnds: ['lf'] }],
        [bytes(0x61, 0x0a, 0x62, 0x0d, 0x0a), { charset: 'utf-8', ascii: true, bomLength: 0, lineEnds: ['lf', 'crlf'] }],
        [bytes(0x7f, 0x45, 0x4c, 0x46, 0, 0, 0, 1), { charset: null, ascii: false, bomLength: 0, lineEnds: [] }],
    ];
    for (const [input, expected] of cases) assert.deepEqual(nk.detect(input), expected, hex(input));
});

test('bad arguments: each a clear error', () => {
    const detached = new ArrayBuffer(8);
    structuredClone(detached, { transfer: [detached] });
    const cases = [
        [() => nk.decode(bytes(0x41), 'latin9'), RangeError, /unknown charset "latin9"/],
        [() => new nk.Encoder('nope'), RangeError, /unknown charset/],
        [() => nk.decode(bytes(0x41), 932), TypeError, /charset must be a string/],
        [() => nk.decode('text', 'shift_jis'), TypeError, /takes a Uint8Array/],
        [() => nk.decode([0x41], 'shift_jis'), TypeError, /takes a Uint8Array/],
        [() => nk.detect(null), TypeError, /takes a Uint8Array/],
        [() => nk.decode(detached, 'shift_jis'), TypeError, /detached/],
        [() => nk.decode(new Uint8Array(detached), 'shift_jis'), TypeError, /detached/],
        [() => nk.encode(bytes(0x41), 'shift_jis'), TypeError, /takes a string/],
        [() => nk.encode(null, 'shift_jis'), TypeError, /takes a string/],
        [() => nk.encode('a', 'shift_jis', { unmappable: 'drop' }), RangeError, /unmappable must be/],
        [() => nk.encode('a', 'shift_jis', 'fatal'), TypeError, /options must be an object/],
    ];
    for (const [call, type, message] of cases) assert.throws(call, (error) => error instanceof type && message.test(error.message), String(call));
});

test('other views and buffers are read as their bytes', () => {
    const view = new Uint8Array([0x00, 0x93, 0xfa, 0x00]);
    assert.equal(nk.decode(view.subarray(1, 3), 'shift_jis'), '日');
    assert.equal(nk.decode(new DataView(view.buffer, 1, 2), 'shift_jis'), '日');
    assert.equal(nk.decode(view.buffer.slice(1, 3), 'shift_jis'), '日');
    assert.equal(nk.decode(Buffer.from([0x93, 0xfa]), 'shift_jis'), '日');
});
