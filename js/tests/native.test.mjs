// Every conversion of the package against the native library's on the same
// input: the benchmark's texts in every encoding to every other, and the
// exhaustive tables (every code point out, every byte pair in).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { benchTexts, encodings, hex, native, nk, Options, random } from './support.mjs';

const isoJp = (name) => name.startsWith('iso-2022-jp');
const japanese = encodings.filter((name) => !name.startsWith('utf-'));

// The option sets worth running for a pair: the unmappable rule, and the
// ISO-2022-JP options where that charset is on either side.
function optionSets(from, to) {
    const sets = [0, Options.question];
    if (isoJp(from) || isoJp(to)) sets.push(Options.jisX0212, Options.hankakuKana, Options.jisX0212 | Options.hankakuKana);
    return sets;
}

const packageOptions = (bits) => ({
    unmappable: bits & Options.question ? 'question' : 'mark',
    jisX0212: Boolean(bits & Options.jisX0212),
    hankakuKana: Boolean(bits & Options.hankakuKana),
});

const utf16 = (bytes) => Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString('utf16le');

function sameAsNative(jobs) {
    const expected = native(jobs);
    jobs.forEach((job, i) => {
        const transcoder = new nk.Transcoder(job.from, job.to, packageOptions(job.options));
        const output = transcoder.convert(job.input);
        const what = `${job.label}: ${job.from} to ${job.to}, options ${job.options}`;
        if (hex(output) !== hex(expected[i].output)) {
            let at = 0;
            while (output[at] === expected[i].output[at]) at++;
            assert.fail(`${what}: output differs from byte ${at}: ${hex(output.subarray(at, at + 16))} against ${hex(expected[i].output.subarray(at, at + 16))}`);
        }
        assert.deepEqual(transcoder.problems, expected[i].problems, what);
    });
    return expected;
}

// The texts in every encoding, as the native library makes them from
// Shift_JIS.
const texts = benchTexts(1 << 16);
const inEvery = native(texts.flatMap((text) => encodings.map((to) => ({ from: 'shift_jis', to, input: text.sjis }))));
const textIn = (t, encoding) => inEvery[t * encodings.length + encodings.indexOf(encoding)].output;

test('the benchmark texts, every encoding to every other', () => {
    const jobs = [];
    texts.forEach((text, t) => {
        for (const from of encodings)
            for (const to of encodings)
                for (const options of optionSets(from, to)) jobs.push({ label: text.name, from, to, options, input: textIn(t, from) });
    });
    sameAsNative(jobs);
});

test('decode and encode the benchmark texts as the native library does', () => {
    texts.forEach((text, t) => {
        const string = utf16(textIn(t, 'utf-16le'));
        for (const charset of encodings) {
            const [decoded, encoded] = native([
                { from: charset, to: 'utf-16le', input: textIn(t, charset) },
                { from: 'utf-16le', to: charset, input: textIn(t, 'utf-16le') },
            ]);
            assert.equal(nk.decode(textIn(t, charset), charset), utf16(decoded.output), `${text.name} from ${charset}`);
            const encoder = new nk.Encoder(charset);
            assert.equal(hex(encoder.encode(string)), hex(encoded.output), `${text.name} to ${charset}`);
            assert.equal(encoder.problems.unmappable, encoded.problems.unmappable);
        }
    });
});

// Every scalar value, and then every lone surrogate, one a line, in UTF-16LE.
function everyCodePoint() {
    const units = [];
    for (let c = 0; c <= 0x10ffff; c++) {
        if (c >= 0xd800 && c <= 0xdfff) continue;
        if (c < 0x10000) units.push(c, 10);
        else units.push(0xd800 + ((c - 0x10000) >> 10), 0xdc00 + ((c - 0x10000) & 0x3ff), 10);
    }
    for (let c = 0xd800; c <= 0xdfff; c++) units.push(c, 10);
    return new Uint8Array(new Uint16Array(units).buffer);
}

test('every code point out to every encoding', () => {
    const input = everyCodePoint();
    sameAsNative(encodings.flatMap((to) => optionSets('utf-16le', to).map((options) => ({ label: 'every code point', from: 'utf-16le', to, options, input }))));
});

test('every code point out through encode, as a string', () => {
    const input = everyCodePoint();
    const string = utf16(input);
    const expected = native(japanese.map((to) => ({ from: 'utf-16le', to, input })));
    japanese.forEach((to, i) => {
        const encoder = new nk.Encoder(to);
        assert.equal(hex(encoder.encode(string)), hex(expected[i].output), to);
        const problems = expected[i].problems;
        assert.deepEqual(encoder.problems, { ...problems, firstMalformed: problems.firstMalformed / 2, firstUnmappable: problems.firstUnmappable / 2 }, to);
    });
});

// Every pair of bytes, one a line, after each prefix (an escape sequence for
// ISO-2022-JP's modes; for EUC-JP also after SS3).
function everyPair(prefix = []) {
    const bytes = [...prefix];
    for (let lead = 0; lead < 256; lead++) for (let trail = 0; trail < 256; trail++) bytes.push(lead, trail, 10);
    return new Uint8Array(bytes);
}

const ESC = 0x1b;
const prefixes = (from) =>
    isoJp(from)
        ? [
              [ESC, 0x28, 0x42],
              [ESC, 0x28, 0x4a],
              [ESC, 0x24, 0x40],
              [ESC, 0x24, 0x42],
              [ESC, 0x28, 0x49],
              [ESC, 0x24, 0x28, 0x44],
          ]
        : from.startsWith('euc-jp')
          ? [[], [0x8f]]
          : [[]];

test('every byte pair in from each Japanese encoding', () => {
    const jobs = [];
    for (const from of japanese)
        for (const prefix of prefixes(from))
            for (const to of ['utf-16le', 'utf-8'])
                for (const options of optionSets(from, to)) jobs.push({ label: `pairs after ${hex(prefix)}`, from, to, options, input: everyPair(prefix) });
    sameAsNative(jobs);
});

test('every byte pair in through decode', () => {
    for (const from of japanese)
        for (const prefix of prefixes(from)) {
            const input = everyPair(prefix);
            const [expected] = native([{ from, to: 'utf-16le', input }]);
            const decoder = new nk.Decoder(from);
            assert.equal(decoder.decode(input), utf16(expected.output), `${from} after ${hex(prefix)}`);
            assert.deepEqual(decoder.problems, expected.problems);
        }
});

// Random text made of the encodings' pieces (escape sequences, SS2 and SS3,
// lead bytes, byte order marks, surrogates' bytes, sequences cut short),
// which random bytes alone seldom make, and random bytes between them.
function pieceText(next, length) {
    const pieces = [
        [0x1b, 0x24, 0x42], [0x1b, 0x24, 0x40], [0x1b, 0x28, 0x42], [0x1b, 0x28, 0x4a], [0x1b, 0x28, 0x49], [0x1b, 0x24, 0x28, 0x44], [0x1b, 0x24],
        [0x8e], [0x8f], [0x81], [0x9f], [0xe0], [0xfc], [0xa1], [0xfe], [0xef, 0xbb, 0xbf], [0xff, 0xfe], [0xfe, 0xff],
        [0xed, 0xa0, 0x80], [0xf0, 0x9f, 0x98, 0x80], [0xe3, 0x81], [0x00, 0xd8], [0x00, 0xdc], [0x0d, 0x0a], [0x21, 0x21], [0x30, 0x21],
    ];
    const bytes = [];
    while (bytes.length < length) {
        if (next(3) === 0) bytes.push(...pieces[next(pieces.length)]);
        else bytes.push(next(4) === 0 ? next(256) : 0x20 + next(0x60));
    }
    return new Uint8Array(bytes);
}

test('random text of the encodings\' pieces, every pair', () => {
    const next = random('random text');
    const jobs = [];
    for (let round = 0; round < 2; round++)
        for (const from of encodings) {
            const input = pieceText(next, 1 << 14);
            for (const to of encodings) for (const options of optionSets(from, to)) jobs.push({ label: `random text ${round}`, from, to, options, input });
        }
    sameAsNative(jobs);
});
