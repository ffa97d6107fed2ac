//! One whole conversion by encoding_rs, as a host would make it: a decoder
//! without BOM handling (a BOM is a character to nelkaconv too) into UTF-8
//! or UTF-16, or an encoder from either.

use encoding_rs::{CoderResult, Encoding, EUC_JP, ISO_2022_JP, SHIFT_JIS, UTF_16LE, UTF_8};

// NelkaEncoding's values of the encodings the benchmark's rows convert.
fn encoding_of(value: i32) -> Option<&'static Encoding> {
    match value {
        0 => Some(SHIFT_JIS),
        1 => Some(EUC_JP),
        2 => Some(ISO_2022_JP),
        7 => Some(UTF_8),
        8 => Some(UTF_16LE),
        _ => None,
    }
}

// UTF-16LE as encoding_rs's native units: the benchmark runs on x86-64.
fn units(bytes: &[u8]) -> Option<&[u16]> {
    // The host's buffers come from malloc, so a misaligned one is a misuse.
    let (head, units, tail) = unsafe { bytes.align_to::<u16>() };
    (head.is_empty() && tail.is_empty()).then_some(units)
}

fn units_mut(bytes: &mut [u8]) -> Option<&mut [u16]> {
    let (head, units, _) = unsafe { bytes.align_to_mut::<u16>() };
    head.is_empty().then_some(units)
}

fn convert(
    from: &'static Encoding,
    to: &'static Encoding,
    src: &[u8],
    dst: &mut [u8],
) -> Option<usize> {
    let whole = |result: CoderResult, read: usize, len: usize| {
        (result == CoderResult::InputEmpty && read == len).then_some(())
    };
    if from == UTF_16LE {
        let src = units(src)?;
        let (result, read, written, _) = to.new_encoder().encode_from_utf16(src, dst, true);
        whole(result, read, src.len())?;
        return Some(written);
    }
    let mut decoder = from.new_decoder_without_bom_handling();
    if to == UTF_8 {
        let (result, read, written, _) = decoder.decode_to_utf8(src, dst, true);
        whole(result, read, src.len())?;
        return Some(written);
    }
    if to == UTF_16LE {
        let (result, read, written, _) = decoder.decode_to_utf16(src, units_mut(dst)?, true);
        whole(result, read, src.len())?;
        return Some(2 * written);
    }
    // UTF-8 to a Japanese charset; any other pair is not a row.
    if from != UTF_8 || Encoding::utf8_valid_up_to(src) != src.len() {
        return None;
    }
    let text = unsafe { std::str::from_utf8_unchecked(src) };
    let (result, read, written, _) = to.new_encoder().encode_from_utf8(text, dst, true);
    whole(result, read, src.len())?;
    Some(written)
}

/// Converts the src_len bytes at src from one NelkaEncoding to another into
/// dst; returns the bytes written, or 0 when the pair is no row, the output
/// did not fit, or a buffer of UTF-16 is misaligned.
///
/// # Safety
/// src and dst must be valid for src_len and dst_len bytes.
#[no_mangle]
pub unsafe extern "C" fn encoding_rs_peer_convert(
    from: i32,
    to: i32,
    src: *const u8,
    src_len: usize,
    dst: *mut u8,
    dst_len: usize,
) -> usize {
    match (encoding_of(from), encoding_of(to)) {
        (Some(from), Some(to)) => convert(
            from,
            to,
            std::slice::from_raw_parts(src, src_len),
            std::slice::from_raw_parts_mut(dst, dst_len),
        )
        .unwrap_or(0),
        _ => 0,
    }
}
