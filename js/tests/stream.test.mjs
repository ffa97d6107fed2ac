// Streaming in pieces of random sizes gives what one call gives, output and
// problem counts alike: the classes' stream option, the web streams and
// Node's Transform streams.
import assert from 'node:assert/strict';
import { Readable } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import { test } from 'node:test';
import { benchTexts, encodings, hex, nk, random } from './support.mjs';

const next = random('piece sizes');
// Pieces of 0 to 7 bytes mostly, so that every cut of a character and an
// escape sequence comes up, with a long piece now and then.
const pieceSize = () => (next(8) === 0 ? next(4096) : next(8));

function pieces(length) {
    const cuts = [];
    for (let at = 0; at < length; ) {
        const size = pieceSize();
        cuts.push([at, Math.min(length, at + size)]);
        at += size;
    }
    return cuts;
}

// A text in every encoding, with something malformed in each: a lead byte
// and an ASCII byte, a cut escape sequence, a lone surrogate.
const [japanese] = benchTexts(1 << 13);
const text = nk.decode(japanese.sjis, 'shift_jis') + 'ｶﾞｷﾞ①髙\ud800😀𠀋x';
const broken = { 'utf-16le': Uint8Array.of(0x00, 0xd8, 0x41), 'utf-8': Uint8Array.of(0xe3, 0x81, 0x41) };
function sample(charset) {
    const body = nk.encode(text, charset);
    const tail = broken[charset] ?? Uint8Array.of(0x81, 0x41, 0x1b, 0x24, 0x82);
    const bytes = new Uint8Array(body.length + tail.length);
    bytes.set(body);
    bytes.set(tail, body.length);
    return bytes;
}

test('Decoder in random pieces, every encoding', () => {
    for (const charset of encodings) {
        const bytes = sample(charset);
        const whole = new nk.Decoder(charset);
        const expected = whole.decode(bytes);
        for (let round = 0; round < 3; round++) {
            const decoder = new nk.Decoder(charset);
            let got = '';
            for (const [start, end] of pieces(bytes.length)) got += decoder.decode(bytes.subarray(start, end), { stream: true });
            got += decoder.decode();
            assert.equal(got, expected, charset);
            assert.deepEqual(decoder.problems, whole.problems, charset);
            assert.equal(decoder.pendingBytes, 0);
        }
    }
});

test('Encoder in random pieces, every encoding, surrogate pairs cut too', () => {
    for (const charset of encodings) {
        const options = charset.startsWith('iso-2022-jp') ? { hankakuKana: next(2) === 1, jisX0212: next(2) === 1 } : {};
        const whole = new nk.Encoder(charset, options);
        const expected = whole.encode(text);
        const encoder = new nk.Encoder(charset, options);
        const parts = pieces(text.length).map(([start, end]) => encoder.encode(text.slice(start, end), { stream: true }));
        parts.push(encoder.encode());
        assert.equal(hex(Buffer.concat(parts)), hex(expected), charset);
        assert.deepEqual(encoder.problems, whole.problems, charset);
    }
});

test('Transcoder in random pieces, every pair', () => {
    for (const from of encodings) {
        const bytes = sample(from);
        for (const to of encodings) {
            const whole = new nk.Transcoder(from, to);
            const expected = whole.convert(bytes);
            const transcoder = new nk.Transcoder(from, to);
            const parts = pieces(bytes.length).map(([start, end]) => transcoder.convert(bytes.subarray(start, end), { stream: true }));
            parts.push(transcoder.convert());
            assert.equal(hex(Buffer.concat(parts)), hex(expected), `${from} to ${to}`);
            assert.deepEqual(transcoder.problems, whole.problems, `${from} to ${to}`);
        }
    }
});

test('a stream: false call ends the text; the next starts afresh', () => {
    const decoder = new nk.Decoder('shift_jis');
    assert.equal(decoder.decode(Uint8Array.of(0x93), { stream: true }), '');
    assert.equal(decoder.pendingBytes, 1);
    assert.equal(decoder.decode(), '\ufffd');
    assert.equal(decoder.decode(Uint8Array.of(0xfa)), '\ufffd');
    assert.equal(decoder.decode(Uint8Array.of(0x93, 0xfa)), '日');
    assert.equal(decoder.problems.malformed, 2);
});

const chunksOf = (bytes) => pieces(bytes.length).map(([start, end]) => bytes.slice(start, end));

// ReadableStream.from is newer than Debian's Node.
const readableOf = (chunks) =>
    new ReadableStream({
        start(controller) {
            for (const chunk of chunks) controller.enqueue(chunk);
            controller.close();
        },
    });

async function collect(readable) {
    const out = [];
    for await (const chunk of readable) out.push(chunk);
    return out;
}

test('web streams: DecoderStream and EncoderStream in random pieces', async () => {
    for (const charset of ['shift_jis', 'euc-jp', 'iso-2022-jp', 'utf-16']) {
        const bytes = sample(charset);
        const decoding = new nk.DecoderStream(charset);
        const strings = await collect(readableOf(chunksOf(bytes)).pipeThrough(decoding));
        assert.equal(strings.join(''), nk.decode(bytes, charset), charset);
        const whole = new nk.Decoder(charset);
        whole.decode(bytes);
        assert.deepEqual(decoding.decoder.problems, whole.problems, charset);

        const cuts = pieces(text.length).map(([start, end]) => text.slice(start, end));
        const encoded = await collect(readableOf(cuts).pipeThrough(new nk.EncoderStream(charset)));
        assert.equal(hex(Buffer.concat(encoded)), hex(nk.encode(text, charset)), charset);
    }
});

test('Node streams: createDecodeStream and createEncodeStream in random pieces', async () => {
    for (const charset of ['shift_jis', 'euc-jp-jis', 'iso-2022-jp', 'utf-8']) {
        const bytes = sample(charset);
        const decoded = await collect(Readable.from(chunksOf(bytes).map(Buffer.from)).pipe(nk.createDecodeStream(charset)));
        assert.equal(decoded.join(''), nk.decode(bytes, charset), charset);

        const cuts = pieces(text.length).map(([start, end]) => text.slice(start, end));
        const encoded = await collect(Readable.from(cuts).pipe(nk.createEncodeStream(charset)));
        assert.equal(hex(Buffer.concat(encoded)), hex(nk.encode(text, charset)), charset);
    }
});

test('Node streams: a fatal decoder fails the pipeline with a TypeError', async () => {
    const source = Readable.from([Buffer.from('ok'), Buffer.from([0x81, 0x41, 0x81])]);
    await assert.rejects(pipeline(source, nk.createDecodeStream('shift_jis', { fatal: true }), async function* (chunks) {
        for await (const chunk of chunks) yield chunk;
    }), TypeError);
});
