#!/usr/bin/env bash
# commit_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# The step that puts a converted file in place, as a user meets it: a
# commit that fails exits 1 and leaves the file as it was; the directory
# renamed while the command writes there; a file size limit; temporaries
# that killed runs left; many runs onto one output at once. Under Wine,
# NELKACONV_HOLD_FILE names a program that holds a file open as another
# Windows program would.
source "$(dirname "$0")/common.sh"
make_big
iconv -f SHIFT_JIS -t EUC-JP big.sjis >big.euc || exit 1
runner=("${tool[@]:0:${#tool[@]}-1}")
leftovers() { find . -name '.*nelkaconv-*' | wc -l; }
for _ in 1 2 3 4 5 6 7 8; do cat sample.sjis; done >small.sjis # 3 KB, less than a stdio buffer
iconv -f SHIFT_JIS -t EUC-JP small.sjis >small.euc || exit 1

# The commit fails after everything was written: the written bytes are
# still in the stream's buffer (under a size limit their flush fails), or
# another program holds the file (Windows).
cp small.sjis tiny.txt
if [ "$windows" -eq 0 ]; then
    (ulimit -f 1 && exec "${tool[@]}" --in-place -f shift_jis -t euc-jp tiny.txt) 2>err
    status=$?
    grep -q "writing tiny.txt: File too large" err || { fail "a failed flush not said:"; cat err; }
else
    "${runner[@]}" "$NELKACONV_HOLD_FILE" tiny.txt 8000 >held &
    holder=$!
    for _ in $(seq 100); do grep -q held held 2>/dev/null && break; sleep 0.1; done
    nk --in-place -f shift_jis -t euc-jp tiny.txt 2>err
    status=$?
    wait $holder
    grep -q "writing tiny.txt: " err || { fail "a held file not said:"; cat err; }
fi
[ "$status" -eq 1 ] || fail "--in-place whose commit failed: status $status, not 1"
grep -q "tiny.txt is left as it was" err || { fail "a failed commit did not say so:"; cat err; }
cmp -s tiny.txt small.sjis || fail "a failed commit changed the file"
[ "$(leftovers)" -eq 0 ] || fail "a failed commit left a temporary"

# A size limit is a failed write like any other, not a death by SIGXFSZ.
if [ "$windows" -eq 0 ]; then
    echo old >out.txt
    (ulimit -f 100 && exec "${tool[@]}" -t euc-jp -o out.txt big.sjis) 2>err
    status=$?
    [ "$status" -eq 1 ] || fail "-o beyond the size limit: status $status, not 1"
    grep -q "writing out.txt: File too large" err || { fail "the size limit not said:"; cat err; }
    [ "$(cat out.txt)" = old ] || fail "-o beyond the size limit changed OUT"
    cp big.sjis limited.txt
    (ulimit -f 100 && exec "${tool[@]}" -t euc-jp --in-place limited.txt) 2>err
    [ $? -eq 1 ] && cmp -s limited.txt big.sjis || fail "--in-place beyond the size limit"
    (ulimit -f 100 && exec "${tool[@]}" -t euc-jp big.sjis >stdout.txt) 2>err
    [ $? -eq 1 ] && grep -q "writing standard output: File too large" err ||
        { fail "standard output beyond the size limit:"; cat err; }
    [ "$(leftovers)" -eq 0 ] || fail "the size limit left a temporary"
    rm -f stdout.txt
fi

# The output's directory is renamed while the command waits for its input:
# the temporary is removed, or the output put in place, where the directory
# is now. (Wine's handles keep the path they were opened by, so a Windows
# program cannot follow there.)
if [ "$windows" -eq 0 ]; then
    rm -f feed && mkfifo feed
    while_renamed() { # DIRECTORY ARGS...: the command's status
        local directory=$1 job
        shift
        rm -rf "$directory" "$directory.moved" && mkdir "$directory" &&
            echo old >"$directory/out.txt"
        exec 3<>feed
        nk "$@" <feed >/dev/null 2>err 3>&- &
        job=$!
        for _ in $(seq 100); do [ -n "$(ls -A "$directory" | grep nelkaconv-)" ] && break; sleep 0.1; done
        if [ -z "$(ls -A "$directory" | grep nelkaconv-)" ]; then
            fail "$directory: no temporary while the command waits"
            kill $job
            exec 3>&-
            return 1
        fi
        mv "$directory" "$directory.moved"
        cat big.sjis >&3
        exec 3>&-
        wait $job
    }
    while_renamed failing -t euc-jp -o failing/out.txt - no-such-file
    [ $? -eq 1 ] || fail "-o with a missing input in a renamed directory: status not 1"
    [ "$(cat failing.moved/out.txt)" = old ] || fail "a renamed directory's OUT changed"
    while_renamed kept -t euc-jp -o kept/out.txt -
    [ $? -eq 0 ] || { fail "-o into a renamed directory: status not 0:"; cat err; }
    cmp -s kept.moved/out.txt big.euc || fail "-o into a renamed directory did not put OUT there"
    [ ! -e kept ] || fail "-o into a renamed directory made it anew"
    [ "$(leftovers)" -eq 0 ] || fail "a renamed directory kept a temporary"
fi

# Temporaries for the same output that a process left which is gone are
# removed by the next run; those of a live process, or for another file,
# stay. (Under Wine the processes are Windows processes: output_test.sh
# leaves a real one.)
if [ "$windows" -eq 0 ]; then
    gone=$(sh -c 'echo $$')
    touch ".out.txt.nelkaconv-$gone-0000abcd" ".out.txt.nelkaconv-$$-0000abcd" \
        ".other.txt.nelkaconv-$gone-0000abcd" ".out.txt.nelkaconv-$gone-kept"
    nk -t euc-jp -o out.txt small.sjis || fail "-o beside stale temporaries: status $?"
    [ ! -e ".out.txt.nelkaconv-$gone-0000abcd" ] || fail "a stale temporary was not removed"
    for kept in ".out.txt.nelkaconv-$$-0000abcd" ".other.txt.nelkaconv-$gone-0000abcd" \
        ".out.txt.nelkaconv-$gone-kept"; do
        [ -e "$kept" ] || fail "$kept was removed"
        rm -f "$kept"
    done
fi

# Sixteen runs onto one output at once: each puts its whole output there,
# on Windows waiting while another holds the file in the middle of its own.
echo old >out.txt
jobs=()
for run in $(seq 16); do
    nk -t euc-jp -o out.txt big.sjis 2>"err.$run" &
    jobs+=($!)
done
failed=0
for job in "${jobs[@]}"; do wait "$job" || failed=$((failed + 1)); done
[ "$failed" -eq 0 ] || { fail "$failed of 16 runs onto one output failed:"; cat err.*; }
cmp -s out.txt big.euc || fail "16 runs onto one output did not leave one whole output"
[ "$(leftovers)" -eq 0 ] || fail "16 runs onto one output left temporaries"
[ -z "$(ls | grep -i '^rf.*\.tmp$')" ] || fail "a replace left Wine's rf*.tmp files"

# On Windows, a file held for a moment is replaced once it is let go.
if [ "$windows" -eq 1 ]; then
    cp small.sjis briefly.txt
    "${runner[@]}" "$NELKACONV_HOLD_FILE" briefly.txt 1000 >held &
    holder=$!
    for _ in $(seq 100); do grep -q held held 2>/dev/null && break; sleep 0.1; done
    nk --in-place -t euc-jp briefly.txt 2>err || { fail "a file held for a moment: status $?"; cat err; }
    wait $holder
    cmp -s briefly.txt small.euc || fail "a file held for a moment was not converted"
fi

finish "nelkaconv commit"
