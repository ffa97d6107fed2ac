// The package in Node: the module read from beside this file at load time,
// Buffer's native UTF-16 for strings, and Node's Transform streams.
import { readFileSync } from 'node:fs';
import { Transform } from 'node:stream';
import { bind } from './api.mjs';

const module = new WebAssembly.Module(readFileSync(new URL('nelkaconv.wasm', import.meta.url)));
const api = bind(new WebAssembly.Instance(module, {}), {
    readUtf16: (bytes) => Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString('utf16le'),
    writeUtf16: (string, buffer, at) => Buffer.from(buffer, at, string.length * 2).write(string, 'utf16le'),
});

export const {
    charsets,
    charsetExists,
    canonicalName,
    decode,
    encode,
    convert,
    detect,
    Decoder,
    Encoder,
    Transcoder,
    DecoderStream,
    EncoderStream,
} = api;

// Bytes in, strings out (utf8 on the readable side unless the reader asks
// for another encoding).
export function createDecodeStream(charset, options = undefined) {
    const decoder = new Decoder(charset, options);
    return new Transform({
        encoding: 'utf8',
        transform(chunk, _encoding, done) {
            try {
                const text = decoder.decode(chunk, { stream: true });
                done(null, text.length > 0 ? text : undefined);
            } catch (error) {
                done(error);
            }
        },
        flush(done) {
            try {
                const text = decoder.decode();
                done(null, text.length > 0 ? text : undefined);
            } catch (error) {
                done(error);
            }
        },
    });
}

// Strings in (Buffers are read as UTF-8), bytes out.
export function createEncodeStream(charset, options = undefined) {
    const encoder = new Encoder(charset, options);
    const text = new TextDecoder();
    return new Transform({
        decodeStrings: false,
        transform(chunk, _encoding, done) {
            try {
                const string = typeof chunk === 'string' ? chunk : text.decode(chunk, { stream: true });
                const bytes = encoder.encode(string, { stream: true });
                done(null, bytes.length > 0 ? bytes : undefined);
            } catch (error) {
                done(error);
            }
        },
        flush(done) {
            try {
                const bytes = encoder.encode(text.decode());
                done(null, bytes.length > 0 ? bytes : undefined);
            } catch (error) {
                done(error);
            }
        },
    });
}
