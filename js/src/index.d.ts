// nelkaconv: Japanese text encodings for JavaScript, from the library's C++
// as WebAssembly.

/** A charset name or alias in any letter case: "shift_jis", "cp932", "euc-jp", "iso-2022-jp", "utf-8", ... */
export type Charset = string;

/** What a conversion could not convert so far; an offset is -1 when there was none. */
export interface Problems {
    /** Malformed units of input, each replaced by U+FFFD (the geta mark 〓 in a Japanese charset). */
    malformed: number;
    /** Characters without a form in the output charset, each replaced by the geta mark or "?". */
    unmappable: number;
    /** Where the first malformed unit starts: input bytes, or for an Encoder, UTF-16 code units. */
    firstMalformed: number;
    firstUnmappable: number;
}

export interface DecoderOptions {
    /** Throw a TypeError at the first malformed unit instead of replacing it, as TextDecoder does. */
    fatal?: boolean;
    /** ISO-2022-JP under the JIS convention: decode ESC ( I (half-width katakana). */
    hankakuKana?: boolean;
}

export interface EncoderOptions {
    /** Throw a TypeError at the first character the charset lacks (or a lone surrogate). */
    fatal?: boolean;
    /** What a character the charset lacks becomes: the geta mark 〓 (default) or "?". */
    unmappable?: 'mark' | 'question';
    /** ISO-2022-JP: half-width katakana under ESC ( I instead of widened. */
    hankakuKana?: boolean;
    /** ISO-2022-JP: JIS X 0212 under ESC $ ( D. */
    jisX0212?: boolean;
}

export interface StreamOptions {
    /** More input follows: a character cut at the end is held for the next call. */
    stream?: boolean;
}

export type LineEnd = 'lf' | 'crlf' | 'cr';

export interface Detection {
    /** The charset's own name, or null for binary data. */
    charset: string | null;
    /** 7-bit text without escapes, which every charset but UTF-16 reads alike (charset is then "utf-8"). */
    ascii: boolean;
    /** Bytes of the byte order mark the text opens with. */
    bomLength: number;
    lineEnds: LineEnd[];
}

type Bytes = ArrayBuffer | ArrayBufferView;

/** Every charset's own name. */
export function charsets(): string[];
export function charsetExists(name: string): boolean;
/** The charset's own name for a name or alias, or null. */
export function canonicalName(name: string): string | null;
/** @throws RangeError for an unknown charset, TypeError for input that is not bytes. */
export function decode(bytes: Bytes, charset: Charset, options?: DecoderOptions): string;
/** @throws RangeError for an unknown charset, TypeError for input that is not a string. */
export function encode(text: string, charset: Charset, options?: EncoderOptions): Uint8Array;
/** From one charset to another directly, never through a string. */
export function convert(bytes: Bytes, from: Charset, to: Charset, options?: EncoderOptions): Uint8Array;
export function detect(bytes: Bytes): Detection;

/** TextDecoder's shape, for every charset. */
export class Decoder {
    constructor(charset?: Charset, options?: DecoderOptions);
    readonly encoding: string;
    readonly fatal: boolean;
    readonly problems: Problems;
    /** Input bytes held for the next call. */
    readonly pendingBytes: number;
    decode(input?: Bytes, options?: StreamOptions): string;
}

/** What TextEncoder lacks: an encoder for every charset. */
export class Encoder {
    constructor(charset: Charset, options?: EncoderOptions);
    readonly encoding: string;
    readonly fatal: boolean;
    readonly problems: Problems;
    encode(input?: string, options?: StreamOptions): Uint8Array;
}

export class Transcoder {
    constructor(from: Charset, to: Charset, options?: EncoderOptions);
    readonly from: string;
    readonly to: string;
    readonly problems: Problems;
    convert(input?: Bytes, options?: StreamOptions): Uint8Array;
}

/** TextDecoderStream's shape. */
export class DecoderStream {
    constructor(charset: Charset, options?: DecoderOptions);
    readonly readable: ReadableStream<string>;
    readonly writable: WritableStream<Bytes>;
    readonly decoder: Decoder;
}

/** TextEncoderStream's shape, for every charset. */
export class EncoderStream {
    constructor(charset: Charset, options?: EncoderOptions);
    readonly readable: ReadableStream<Uint8Array>;
    readonly writable: WritableStream<string>;
    readonly encoder: Encoder;
}

/**
 * Node's stream.Transform, as far as these declarations need it, so that they
 * need no Node types in a browser project.
 */
export interface NodeTransform {
    pipe<T>(destination: T, options?: { end?: boolean }): T;
    write(chunk: unknown, callback?: (error?: Error | null) => void): boolean;
    end(chunk?: unknown): this;
    on(event: string, listener: (...args: any[]) => void): this;
    [Symbol.asyncIterator](): AsyncIterator<unknown>;
}

/** Node only: a Transform from bytes to strings (UTF-8 unless the reader sets another encoding). */
export function createDecodeStream(charset: Charset, options?: DecoderOptions): NodeTransform;
/** Node only: a Transform from strings to bytes. */
export function createEncodeStream(charset: Charset, options?: EncoderOptions): NodeTransform;
