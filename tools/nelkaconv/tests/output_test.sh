#!/usr/bin/env bash
# output_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# The ways a user could lose data through the command's output, each as the
# user would hit it: -o naming an input, --in-place, a failing or missing
# output, and interrupts and kills half-way. Under Wine those that do not
# depend on Unix files (symbolic links, modes, owners) run against the .exe.
source "$(dirname "$0")/common.sh"
make_big
iconv -f SHIFT_JIS -t EUC-JP big.sjis >big.euc || exit 1
mode() { stat -c %a "$1"; }
leftovers() { ls -A | grep -c 'nelkaconv-'; }

# -o onto its own input: the text is converted, not emptied.
cp big.sjis same.txt
nk -t euc-jp -o same.txt same.txt || fail "-o onto the input: status $?"
cmp -s same.txt big.euc || fail "-o onto the input did not convert it"
ln same.txt hard.txt
nk -f euc-jp -t shift_jis -o hard.txt same.txt || fail "-o onto a hard link of the input: status $?"
cmp -s hard.txt big.sjis || fail "-o onto a hard link of the input did not convert it"
cmp -s same.txt big.euc || fail "-o onto a hard link changed the input's other name"
# A symbolic link stays a link, on Windows too (Wine shows it as one).
cp big.sjis target.txt
ln -s target.txt link.txt
chmod 640 target.txt
nk -t euc-jp -o link.txt link.txt || fail "-o onto a symbolic link: status $?"
[ -L link.txt ] || fail "-o replaced the symbolic link itself"
cmp -s target.txt big.euc || fail "-o onto a symbolic link did not convert its target"
if [ "$windows" -eq 0 ]; then
    [ "$(mode target.txt)" = 640 ] || fail "-o did not keep the mode: $(mode target.txt)"
    rm -f new.txt
    (umask 027 && nk -o new.txt sample.sjis) || fail "-o to a new file: status $?"
    [ "$(mode new.txt)" = 640 ] || fail "a new -o file does not follow the umask: $(mode new.txt)"
fi
[ "$(leftovers)" -eq 0 ] || fail "a temporary file was left behind"

# A missing output directory, and a failing device with a small output
# (which a C runtime's fclose alone may not report).
expect_failure 1 "creating a file in no-such-dir/" "a missing output directory" -- \
    -o no-such-dir/out.txt sample.sjis
full=/dev/full
[ "$windows" -eq 1 ] && full='Z:\dev\full'
expect_failure 1 "writing $full: " "a full device" -- -o "$full" sample.sjis
for action in "--detect sample.sjis" --help --list --version; do
    nk $action >/dev/full 2>err
    [ $? -eq 1 ] || fail "$action to a full standard output: status not 1"
    grep -q "writing standard output" err || fail "$action to a full standard output: not reported"
done
nk sample.sjis >/dev/full 2>err
[ $? -eq 1 ] && grep -q "writing standard output" err || fail "a full standard output not reported"

# An input that cannot be read leaves OUT as it was.
echo old >kept.txt
expect_failure 1 "kept.txt is left as it was" "a missing input with -o" -- \
    -o kept.txt sample.sjis no-such-file
[ "$(cat kept.txt)" = old ] || fail "a missing input let -o replace OUT"

# An output directory the user may not write to.
# As root the command runs as nobody, who may not reach the build tree (its
# program, library and this work directory) below a private folder, such as
# one that mktemp -d makes: then the case cannot be made.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$windows" -eq 0 ] && ! "${as_user[@]}" "${tool[@]}" -t euc-jp sample.sjis >/dev/null 2>&1; then
    echo "skipped: a read-only output directory (user 65534 cannot convert here)"
elif [ "$windows" -eq 0 ]; then
    mkdir locked && echo old >locked/out.txt && chmod 555 locked
    "${as_user[@]}" "${tool[@]}" -o locked/out.txt sample.sjis 2>err
    [ $? -eq 1 ] && grep -q "creating a file in locked/: Permission denied" err ||
        { fail "a read-only output directory:"; cat err; }
    [ "$(cat locked/out.txt)" = old ] || fail "a read-only directory's OUT changed"
    chmod 755 locked
fi

# --in-place on several files, one of them malformed: that one untouched
# and said, the others converted, their modes kept.
for name in a b c; do cp big.sjis "$name.txt"; done
printf 'ok\n\x81\nend\n' >>b.txt
cp b.txt b.orig
chmod 600 a.txt
nk -t euc-jp --in-place a.txt b.txt c.txt 2>err
[ $? -eq 1 ] || fail "--in-place with a malformed file: status not 1"
grep -q "b.txt is left as it was" err || { fail "--in-place did not say b.txt stayed:"; cat err; }
cmp -s a.txt big.euc && cmp -s c.txt big.euc || fail "--in-place did not convert the good files"
cmp -s b.txt b.orig || fail "--in-place changed the malformed file"
if [ "$windows" -eq 0 ]; then
    [ "$(mode a.txt)" = 600 ] || fail "--in-place did not keep the mode: $(mode a.txt)"
    if [ "$(id -u)" -eq 0 ]; then
        cp big.sjis owned.txt && chown 65534:65534 owned.txt
        nk -t euc-jp --in-place owned.txt || fail "--in-place of another user's file: status $?"
        [ "$(stat -c %u:%g owned.txt)" = 65534:65534 ] || fail "--in-place did not keep the owner"
    fi
fi
# Accepted problems are still said, and are no failure.
nk -t euc-jp --in-place --accept-replacements b.txt 2>err
[ $? -eq 0 ] || fail "--accept-replacements: status not 0"
grep -q "b.txt: 1 malformed" err || { fail "--accept-replacements did not report:"; cat err; }
cmp -s b.txt b.orig && fail "--accept-replacements left the file as it was"
[ "$(leftovers)" -eq 0 ] || fail "--in-place left a temporary behind"

# Interrupted and killed half-way through a large input while an old OUT
# exists: the input is a pipe that stays open, so the command is surely in
# the middle. SIGINT must not be ignored by the background job: job control.
set -m
rm -f feed && mkfifo feed
# The process that runs the program, the job's last descendant: under Wine
# the child of the runner.
program_of() {
    local pid=$1 child
    while child=$(pgrep -P "$pid" | head -n 1) && [ -n "$child" ]; do pid=$child; done
    echo "$pid"
}
interrupt() { # SIGNAL STATUS NOTE ARGS...
    local signal=$1 status=$2 note=$3 job actual
    shift 3
    echo old >out.txt
    nk "$@" <feed >/dev/null 2>err &
    job=$!
    exec 3>feed
    head -c 3000000 big.sjis >&3
    for _ in $(seq 100); do [ "$(leftovers)" -gt 0 ] || [ "$*" = "-t euc-jp" ] && break; sleep 0.1; done
    sleep 0.5
    kill -"$signal" "$(program_of $job)"
    wait $job
    actual=$?
    exec 3>&-
    [ "$actual" -eq "$status" ] || fail "$signal: status $actual, not $status"
    [ "$(cat out.txt)" = old ] || fail "$signal: OUT changed"
    if [ -n "$note" ]; then
        grep -qF "nelkaconv: interrupted; $note" err || { fail "$signal: not said:"; cat err; }
    fi
}
if [ "$windows" -eq 0 ]; then
    interrupt INT 130 "out.txt is left as it was" -t euc-jp -o out.txt
    [ "$(leftovers)" -eq 0 ] || fail "SIGINT left the temporary behind"
    interrupt TERM 143 "out.txt is left as it was" -t euc-jp -o out.txt
    interrupt INT 130 "the output is incomplete" -t euc-jp
    interrupt QUIT 131 "out.txt is left as it was" -t euc-jp -o out.txt
    killed="KILL 137"
else
    # Wine delivers a SIGINT to the program as Ctrl-C to its console handler,
    # and a SIGQUIT as the end of its main thread.
    interrupt INT 130 "out.txt is left as it was" -t euc-jp -o out.txt
    interrupt INT 130 "the output is incomplete" -t euc-jp
    interrupt QUIT 131 "out.txt is left as it was" -t euc-jp -o out.txt
    # A SIGTERM or a SIGHUP ends the process before any handler of a
    # Windows program runs.
    killed="TERM 143"
fi
[ "$(leftovers)" -eq 0 ] || fail "an interrupt left a temporary behind"
# What a process ended outright leaves, the next run onto the same file removes.
interrupt $killed "" -t euc-jp -o out.txt
[ "$(leftovers)" -eq 1 ] || fail "${killed% *} left $(leftovers) temporaries, not one"
nk -t euc-jp -o out.txt sample.sjis || fail "the run after ${killed% *}: status $?"
[ "$(leftovers)" -eq 0 ] || fail "the run after ${killed% *} did not remove its temporary"

finish "nelkaconv output"
