#!/usr/bin/env bash
# Drives the real program on an X server (run under xvfb-run, no window manager) with xdotool, and checks what
# a player gets: the banner code on the real clipboard (X11's, or under Wine the Windows one), and the pixels of the
# main window.
# Usage: e2e.sh [LAUNCHER...] PATH/TO/skrivolant     e.g. e2e.sh wine PATH/TO/skrivolant.exe
# With SKRIVOLANT_E2E_START_ONLY set, it checks only that the main window shows, then ends the program.
# With SKRIVOLANT_RICHEDIT_PEER set (the Windows program under Wine), that Windows program fills and reads the
# clipboard, and a banner also goes to and from its rich-edit control.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: e2e.sh [LAUNCHER...] PATH/TO/skrivolant" >&2; exit 2; }
program=("$@")
peer=${SKRIVOLANT_RICHEDIT_PEER:-}
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures/paste" && pwd)

for tool in xdotool xclip import convert; do
    command -v "$tool" >/dev/null || { echo "not ok - setup: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/skrivolant-e2e.XXXXXX")
app_pid=
xclip_pids=()
passed=0
failed=0

cleanup() {
    local p
    for p in "${xclip_pids[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [ "$failed" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "# screenshots and the program's output are kept in $work"
    fi
}
trap cleanup EXIT

# Where the controls sit in the client area, read from the one file the program takes them from. The program's
# widgets are no windows of their own to X, so xdotool cannot find them by name; a header of plain constants needs
# no build step and serves the Windows program under Wine alike.
geometry_h=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../ui" && pwd)/Geometry.h
declare -A rect
while read -r name x y w h; do
    rect[$name]="$x $y $w $h"
done < <(sed -nE 's/^inline constexpr QRect k([A-Za-z0-9]+)\{(-?[0-9]+), (-?[0-9]+), ([0-9]+), ([0-9]+)\};.*/\1 \2 \3 \4 \5/p' \
    "$geometry_h")
read -r client_width client_height < <(sed -nE 's/^inline constexpr QSize kClientArea\{([0-9]+), ([0-9]+)\};.*/\1 \2/p' \
    "$geometry_h")
[ -n "${client_width:-}" ] && [ "${#rect[@]}" -gt 0 ] || { echo "not ok - setup: no geometry in $geometry_h"; exit 1; }
# The middle of a control.
middle() {
    local -a r
    read -r -a r <<<"${rect[$1]:?no control $1 in $geometry_h}"
    echo $((r[0] + r[2] / 2)) $((r[1] + r[3] / 2))
}
read -r -a preview_xy < <(middle RichEdit1)
read -r -a generate_xy < <(middle Button1)
read -r -a copy_xy < <(middle Button2)
read -r -a code_xy < <(middle RichEdit2)
read -r -a button_rot < <(middle BitBtn1)
read -r -a button_gruen < <(middle BitBtn3)
read -r -a button_blau < <(middle BitBtn4)
read -r -a button_fett < <(middle BitBtn5)
read -r -a button_kursiv < <(middle BitBtn6)
# Label2: the word after "C", on the black ground under the strip's end.
read -r -a copy_note <<<"${rect[Label2]}"
# The palette characters were measured on a screenshot with the Liberation fonts (25 px serif, lines about 29 px
# apart) and are the middle of each glyph, which lies well inside the character's box the program hit-tests against.
palette_A=(489 491)         # line 5 "_^]\[ZY...CBA": A is the last character
palette_B=(472 491)
preview_text=(26 282 429 21) # inside RichEdit1's frame, where its text is drawn
# Every wait below is for something the program shows, or a condition, with this deadline in real seconds; Wine and
# the sanitizers are slow, and a wait that runs out fails with a message instead of letting a later check guess.
deadline=20

source "$(dirname "${BASH_SOURCE[0]}")/tap.sh"

# Shows invisible bytes, so that a stray newline or a wrong encoding is visible in a failure message.
show() { printf '%s' "$1" | od -An -c | tr -s ' ' | tr -d '\n'; }

app_alive() { kill -0 "$app_pid" 2>/dev/null; }

# Runs the command until it succeeds, every 0.1 s; fails once the deadline has passed without it succeeding.
wait_for() { # command...
    local until=$((SECONDS + deadline))
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}

# A failed set-up step leaves nothing worth checking after it.
give_up() { # name lines...
    not_ok "$@"
    echo "$passed passed, $failed failed"
    exit 1
}

# No --sync: xdotool waits out its timeout when the pointer is already there, and the server delivers the
# motion before the press anyway.
click() {
    xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1
}

key() { xdotool key --clearmodifiers "$@"; }

# Puts content on a selection. xclip stays in the foreground (-quiet) so its pid is ours to end; it exits by
# itself when another owner, the program, takes the selection. The program offers the same targets when it owns
# the selection, so only the content shows that xclip has taken it; a later click could otherwise be handled first
# and xclip's content land on top of what the click put there.
#
# Under Wine the clipboard a player's game reads is the Windows one, so there the clipboard is filled and read by a
# Windows program, the rich-edit peer, as another Windows program would, and X's clipboard is left out. Wine mirrors
# the two clipboards on a thread of its own, and now and then loses a hand-over while it is still taking in the
# other side's content; the program's copy was on the Windows clipboard each time. That mirror is Wine's; the
# Linux run of this test checks the program on X's clipboard.
holds() { xclip -o -selection "$1" -t "$2" 2>/dev/null | cmp -s - "$3"; } # selection target file
on_windows_clipboard() { [ -n "$peer" ] && [ "$1" = clipboard ]; } # selection
own_selection() { # selection target file
    if on_windows_clipboard "$1"; then
        local kind
        case $2 in
        UTF8_STRING) kind=text ;;
        text/rtf) kind=rtf ;;
        text/html) kind=html ;;
        *) give_up "setup: the rich-edit peer offers $2" "it offers only text, RTF and HTML" ;;
        esac
        timeout 60 wine "$peer" offer "$kind" <"$3" 2>"$work/peer.err" ||
            give_up "setup: the rich-edit peer puts $3 on the Windows clipboard" \
                "it failed or took over a minute: $(tr -d '\r' <"$work/peer.err" | tail -n 3 | tr '\n' ' ')"
        return
    fi
    xclip -quiet -selection "$1" -t "$2" -i "$3" >/dev/null 2>&1 &
    xclip_pids+=($!)
    wait_for holds "$1" "$2" "$3" || give_up "setup: xclip takes the $1 selection" "it never offered $3 as $2"
}

own_text() { # selection text
    local file="$work/own-$1.txt"
    printf '%s' "$2" >"$file"
    own_selection "$1" UTF8_STRING "$file"
}

read_selection() { # selection -> stdout, exact bytes
    if on_windows_clipboard "$1"; then
        timeout 60 wine "$peer" text 2>/dev/null || true
    else
        xclip -o -selection "$1" 2>/dev/null || true
    fi
}

# Whether the clipboard holds the expected bytes; what it holds is left in $work/clip.
clipboard_is() { # expected
    read_selection clipboard >"$work/clip"
    printf '%s' "$1" | cmp -s - "$work/clip"
}
wait_clipboard() { wait_for clipboard_is "$1"; } # expected

# Generates, then copies with "C". A marker on the clipboard first, so a code left from an earlier step can
# never pass for the new one. The marker must not go up before an earlier paste has been handled, so after a paste
# use generate_and_copy_pasted.
generate_and_copy() {
    click "${generate_xy[@]}"
    own_text clipboard "marker-before-copy"
    click "${copy_xy[@]}"
}

# After a paste the clipboard holds what was pasted, which is no banner code, so no marker is needed.
generate_and_copy_pasted() {
    click "${generate_xy[@]}"
    click "${copy_xy[@]}"
}

# Empties the preview and waits until it is empty, as the code of an empty preview ("~k") shows; the focus ends in
# the preview. A key the program had not handled yet could otherwise land in the next step.
clear_preview() {
    click "${preview_xy[@]}"
    key ctrl+a BackSpace
    generate_and_copy
    wait_clipboard "~k" || give_up "clearing the preview" "the code never became ~k" \
        "clipboard: $(show "$(cat "$work/clip")")"
    click "${preview_xy[@]}"
}

check_code() { # name expected
    if ! app_alive; then
        not_ok "$1" "the program is no longer running"
    elif wait_clipboard "$2"; then
        ok "$1"
    else
        not_ok "$1" "expected: $(show "$2")" "clipboard: $(show "$(cat "$work/clip")")"
    fi
}

# The brightest channel of a client rectangle on a fresh screenshot, 0 to 255: 0 when all of it is black.
brightest() { # client-x client-y width height
    import -window root "$work/note.png"
    convert "$work/note.png" -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage -format "%[fx:int(255*maxima)]" info:
}

# How far the most coloured pixel of the preview's text stands out in one channel over the other two, 0 to 255, on
# a fresh screenshot. The strip's tan stands 36 over in red and black text no more; a red character reaches 128 and a
# green one 100, and the blinking caret, drawn black, never counts.
ink() { # red|green
    local fx crop
    case "$1" in
    red) fx='r-max(g,b)' ;;
    green) fx='g-max(r,b)' ;;
    esac
    crop="${preview_text[2]}x${preview_text[3]}+$((origin_x + preview_text[0]))+$((origin_y + preview_text[1]))"
    import -window root "$work/ink.png"
    convert "$work/ink.png" -crop "$crop" +repage -fx "$fx" -format "%[fx:int(255*maxima)]" info:
}
shows_ink() { [ "$(ink "$1")" -gt 60 ]; } # red|green

note_lit() { [ "$(brightest "${copy_note[@]}")" -gt 100 ]; }
note_dark() { [ "$(brightest "${copy_note[@]}")" -eq 0 ]; }

pixel() { # client-x client-y -> "R G B"
    convert "$work/shot.png" -format "%[pixel:p{$((origin_x + $1)),$((origin_y + $2))}]" info: |
        sed -E 's/^[a-z]+a?\(([0-9.]+)%?,([0-9.]+)%?,([0-9.]+)%?.*$/\1 \2 \3/'
}

# --- start -------------------------------------------------------------------------------------------------

"${program[@]}" >"$work/program.log" 2>&1 &
app_pid=$!

if ! wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Skrivolant$' | head -n 1) || [ -z "$wid" ]; then
    not_ok "start" "no visible window named Skrivolant within 60 s" "$(tail -n 20 "$work/program.log")"
    echo "$passed passed, $failed failed"
    exit 1
fi

# Without a window manager an X11 program's frame and client coincide, and Wine draws a frame of its own; either
# way the border is as wide on every side, and the caption and the menu bar are whatever the window has above
# the fixed client area.
full_size() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" -ge "$client_width" ] && [ "$HEIGHT" -gt "$client_height" ]
}
wait_for full_size || give_up "start: the window takes its size" \
    "it is ${WIDTH}x$HEIGHT, the client area alone is ${client_width}x$client_height"
border=$(((WIDTH - client_width) / 2))
origin_x=$((X + border))
origin_y=$((Y + HEIGHT - border - client_height))
echo "# window $wid at $X,$Y size ${WIDTH}x$HEIGHT, client origin $origin_x,$origin_y"

# The start-up alone, for a check that an installed copy starts and shows its main window.
if [ -n "${SKRIVOLANT_E2E_START_ONLY:-}" ]; then
    ok "start: the main window shows at its size"
    echo "$passed passed, $failed failed"
    exit 0
fi

# --- 1: type and generate ----------------------------------------------------------------------------------

click "${preview_xy[@]}"
xdotool type --delay 50 "abc"
generate_and_copy
check_code "type and generate: abc gives ~kabc" "~kabc"

if [ -n "$peer" ]; then
    # CF_UNICODETEXT is format 13; the program also offers it as RTF.
    formats=$(timeout 60 wine "$peer" formats 2>/dev/null | tr -d '\r' || true)
    if grep -qxF '#13' <<<"$formats" && grep -qxF 'Rich Text Format' <<<"$formats"; then
        ok "the copied code is offered as Unicode text and Rich Text Format"
    else
        not_ok "the copied code is offered as Unicode text and Rich Text Format" "formats: $(tr '\n' ' ' <<<"$formats")"
    fi
else
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null || true)
    if grep -qxF UTF8_STRING <<<"$targets" && grep -q '^text/plain' <<<"$targets"; then
        ok "the copied code is offered as text/plain and UTF8_STRING"
    else
        not_ok "the copied code is offered as text/plain and UTF8_STRING" "targets: $(tr '\n' ' ' <<<"$targets")"
    fi
fi

# --- 2: palette and colours --------------------------------------------------------------------------------

clear_preview
# Select-all has just made the preview the primary selection, so both selections are set after it.
own_text clipboard "keep-me"
own_text primary "keep-primary"
click "${palette_A[@]}"
click "${button_rot[@]}"
# The red A shows that both were handled; only then does an unchanged clipboard mean anything.
wait_for shows_ink red || not_ok "the A picked from the palette turns red with ROT" "no red in the preview"
clip_now=$(read_selection clipboard)
primary_now=$(read_selection primary)
if [ "$clip_now" = "keep-me" ]; then
    ok "picking from the palette and colouring leave the clipboard alone"
else
    not_ok "picking from the palette and colouring leave the clipboard alone" "clipboard: $(show "$clip_now")"
fi
if [ "$primary_now" = "keep-primary" ]; then
    ok "picking from the palette leaves the primary selection alone"
else
    not_ok "picking from the palette leaves the primary selection alone" "primary: $(show "$primary_now")"
fi
generate_and_copy
check_code "palette A, then ROT gives ~rA" "~rA"

# A newly picked character is black and regular whatever came before it, so the colour code returns.
click "${palette_B[@]}"
click "${button_fett[@]}"
generate_and_copy
check_code "then palette B and FETT gives ~rA~k~BB" "~rA~k~BB"

# --- 3: typing after a button ------------------------------------------------------------------------------

clear_preview
click "${palette_A[@]}"
click "${button_blau[@]}"
# No click into the preview: the palette and the buttons must have left the keyboard focus there.
xdotool type --delay 50 "xy"
generate_and_copy
check_code "palette A, BLAU, then typing xy gives ~bAxy" "~bAxy"

# With a selection the buttons act on all of it, not on the last picked character.
clear_preview
xdotool type --delay 50 "ab"
key shift+Home
click "${button_gruen[@]}"
click "${button_kursiv[@]}"
generate_and_copy
check_code "typing ab, selecting it, GRÜN and KURSIV give ~g~Iab" "~g~Iab"

# Selected text dragged to the end of the line: the button then colours the last character moved.
clear_preview
xdotool type --delay 50 "abcdefgh"
key Home shift+Right shift+Right shift+Right
# From inside the selection ("b") to the right of the text, in steps, so that the move starts a drag.
xdotool mousemove $((origin_x + 34)) $((origin_y + preview_xy[1])) mousedown 1
for x in 40 60 100 160 240; do
    xdotool mousemove $((origin_x + x)) $((origin_y + preview_xy[1]))
    sleep 0.1
done
xdotool mouseup 1
click "${button_rot[@]}"
generate_and_copy
check_code "abc dragged behind abcdefgh, then ROT, colours the moved c: ~kdefghab~rc" "~kdefghab~rc"

# --- 4: the drawn main window ------------------------------------------------------------------------------

clear_preview

# Each spot as the window is drawn once it has settled; the last screenshot taken is the one reported.
strip_spots=("300 192" "400 197" "445 202" "440 190")
button_spots=("464 197" "459 191" "469 203")
black_spots=("530 100" "530 20" "300 550" "10 552")
look_at_window() {
    import -window root "$work/shot.png"
    local xy r g b lo hi v
    strip_ok=1 button_ok=1 black_ok=1
    strip_seen=() button_seen=() black_seen=()
    for xy in "${strip_spots[@]}"; do
        read -r r g b <<<"$(pixel $xy)"
        strip_seen+=("($xy)=$r,$g,$b")
        [ "$r,$g,$b" = "196,160,116" ] || strip_ok=0
    done
    # The button face is a light neutral grey wherever the caption is not; its centre is inside the open "C".
    for xy in "${button_spots[@]}"; do
        read -r r g b <<<"$(pixel $xy)"
        button_seen+=("($xy)=$r,$g,$b")
        lo=$r hi=$r
        for v in "$g" "$b"; do
            [ "$v" -lt "$lo" ] && lo=$v
            [ "$v" -gt "$hi" ] && hi=$v
        done
        if [ "$r,$g,$b" = "196,160,116" ] || [ "$lo" -lt 200 ] || [ $((hi - lo)) -gt 16 ]; then
            button_ok=0
        fi
    done
    for xy in "${black_spots[@]}"; do
        read -r r g b <<<"$(pixel $xy)"
        black_seen+=("($xy)=$r,$g,$b")
        [ "$r,$g,$b" = "0,0,0" ] || black_ok=0
    done
    [ "$strip_ok$button_ok$black_ok" = 111 ]
}
wait_for look_at_window || true

if [ "$strip_ok" -eq 1 ]; then
    ok "the output field shows the strip colour 196,160,116"
else
    not_ok "the output field shows the strip colour 196,160,116" "${strip_seen[*]}"
fi
if [ "$button_ok" -eq 1 ]; then
    ok "the C button is drawn over the strip's arrow box"
else
    not_ok "the C button is drawn over the strip's arrow box" "${button_seen[*]}"
fi
if [ "$black_ok" -eq 1 ]; then
    ok "the ground right of the picture and below the palette is black"
else
    not_ok "the ground right of the picture and below the palette is black" "${black_seen[*]}"
fi

# --- 5: rich text from another program ---------------------------------------------------------------------

# The fixture is offered only as rich text, so the clipboard has no text to read until "C" copies the code.
paste_rich() { # name target fixture expected
    clear_preview
    own_selection clipboard "$2" "$fixtures/$3"
    click "${preview_xy[@]}"
    key shift+Insert
    generate_and_copy_pasted
    check_code "$1" "$4"
}

paste_rich "pasting RTF with red A and black BC gives ~rA~kBC" text/rtf a-red-then-black.lo.rtf "~rA~kBC"
paste_rich "pasting RTF with styles and umlauts keeps them" text/rtf e-hallo-umlauts.lo.rtf \
    "~g~IH~b~U~Ia~k~Ullo ÄÖÜß€"
paste_rich "pasting HTML with bold ab and regular c gives ~k~Bab~Bc" text/html b-bold-then-regular.lo.html \
    "~k~Bab~Bc"

# --- 6: a banner code back into the preview ----------------------------------------------------------------

clear_preview
own_text clipboard "~rA~k~BB~Bc"
click "${preview_xy[@]}"
key ctrl+shift+v
# The clipboard already holds the expected code: the red A shows the paste done before the marker replaces it.
wait_for shows_ink red || not_ok "a banner code pasted with ctrl+shift+v shows its red A" "no red in the preview"
generate_and_copy
check_code "a banner code pasted with ctrl+shift+v comes back unchanged" "~rA~k~BB~Bc"

# --- 7: to and from a rich-edit control (Windows) ----------------------------------------------------------

if [ -n "$peer" ]; then
    # The peer's banner: "Rot" red bold, "gr" green, "ün" blue italic, " x" black underlined.
    clear_preview
    own_text clipboard "marker-before-rich-edit"
    wine "$peer" copy
    click "${preview_xy[@]}"
    key ctrl+v
    generate_and_copy_pasted
    check_code "a banner copied from a rich-edit control pastes with its colours and styles" \
        "~r~BRot~g~Bgr~b~Iün~k~U~I x"

    # And back: the preview's copy goes into the rich-edit control with its colours and styles.
    click "${preview_xy[@]}"
    key ctrl+a ctrl+c
    # The clipboard held the code until the copy; the peer must read the preview's copy, not that.
    wait_clipboard "Rotgrün x" || not_ok "the preview's copy reaches the clipboard" \
        "clipboard: $(show "$(cat "$work/clip")")"
    pasted=$(wine "$peer" paste 2>/dev/null | tr -d '\r' | tr '\n' ' ')
    expected="R r B o r B t r B g g - r g - \\xfc b I n b I \\x20 k U x k U "
    if [ "$pasted" = "$expected" ]; then
        ok "the preview's copy pastes into a rich-edit control with its colours and styles"
    else
        not_ok "the preview's copy pastes into a rich-edit control with its colours and styles" \
            "expected: $expected" "pasted:   $pasted" "formats: $(wine "$peer" formats 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
    fi
fi

# --- 8: a whole banner from the keyboard -------------------------------------------------------------------

clear_preview
own_text clipboard "keep-before-keys"
# From the preview past "Generiere Bannercode" and the output field into the palette, whose mark starts on its
# first character; then down to line 5, whose last character is "A". Each shortcut acts on the character just
# inserted, from the palette, where the focus stays.
key Tab Tab Tab Down Down Down Down End Return ctrl+3
wait_for shows_ink green || not_ok "palette A by keys turns green with ctrl+3" "no green in the preview"
key Left space ctrl+2
# Red shows the second insertion and its colour handled: from here on an unchanged clipboard means something.
wait_for shows_ink red || not_ok "palette B by keys turns red with ctrl+2" "no red in the preview"
clip_now=$(read_selection clipboard)
if [ "$clip_now" = "keep-before-keys" ]; then
    ok "inserting from the palette by keys leaves the clipboard alone"
else
    not_ok "inserting from the palette by keys leaves the clipboard alone" "clipboard: $(show "$clip_now")"
fi

# The copy that emptied the preview showed the note too; it must be gone before this copy can show it again.
wait_for note_dark || not_ok "the word under C from the earlier copy goes" "the area ${copy_note[*]} stayed lit"
key ctrl+b ctrl+Return ctrl+shift+c
# The note shows for two seconds, so it is looked for on every round, before the clipboard.
note_seen=0
code_seen=0
note_and_code() { # expected
    [ "$note_seen" -eq 1 ] || ! note_lit || note_seen=1
    [ "$code_seen" -eq 1 ] || ! clipboard_is "$1" || code_seen=1
    [ "$note_seen$code_seen" = 11 ]
}
wait_for note_and_code "~gA~r~BB" || true
name="palette A by keys, ctrl+3, palette B by keys, ctrl+2, ctrl+b, ctrl+Return, ctrl+shift+c give ~gA~r~BB"
if ! app_alive; then
    not_ok "$name" "the program is no longer running"
elif [ "$code_seen" -eq 1 ]; then
    ok "$name"
else
    not_ok "$name" "expected: $(show "~gA~r~BB")" "clipboard: $(show "$(cat "$work/clip")")"
fi
if [ "$note_seen" -eq 1 ]; then
    ok "a word appears under C after copying"
else
    not_ok "a word appears under C after copying" "the area ${copy_note[*]} stayed black"
fi
if wait_for note_dark; then
    ok "the word under C goes again"
else
    not_ok "the word under C goes again" "the area ${copy_note[*]} is still lit after $deadline s"
fi

# Back into the preview, where a text field could claim Ctrl keys for itself; keypad Enter generates too.
key shift+Tab shift+Tab shift+Tab ctrl+u ctrl+KP_Enter
own_text clipboard "marker-before-copy"
key ctrl+shift+c
check_code "then from the preview ctrl+u, ctrl+keypad Enter and ctrl+shift+c give ~gA~r~B~UB" "~gA~r~B~UB"
xdotool type --delay 50 "x"
key ctrl+Return ctrl+shift+c
check_code "the focus stayed in the preview: typing x after the shortcuts gives ~gA~r~B~UBx" "~gA~r~B~UBx"

# --- 9: undo, Enter and Bannercode einfügen away from the preview -------------------------------------------

# Each key acts on the banner wherever the focus is; no click and no Shift+Tab back to the preview in between.
copy_code() { # checks the code ctrl+shift+c copies: name expected
    own_text clipboard "marker-before-copy"
    key ctrl+shift+c
    check_code "$1" "$2"
}
# Tab: the focus on "Generiere Bannercode", where Return presses it.
key Tab ctrl+z Return
copy_code "on the focused Generiere Bannercode, ctrl+z takes back the typed x and Return generates" "~gA~r~B~UB"
key ctrl+shift+z Return
copy_code "there ctrl+shift+z brings the x back" "~gA~r~B~UBx"
key ctrl+z Return
copy_code "ctrl+z takes it back again" "~gA~r~B~UB"
key ctrl+y Return
copy_code "and ctrl+y brings it back too" "~gA~r~B~UBx"
# Past the output field, the palette and the seven buttons to "C", where Return copies.
key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
own_text clipboard "marker-before-copy"
key Return
check_code "Return on the focused C copies the code" "~gA~r~B~UBx"
own_text clipboard "~bQ"
key ctrl+shift+v ctrl+Return
# The decoded Q has no style of its own, so the code closes the open bold underline before it.
copy_code "ctrl+shift+v on the focused C puts a banner code into the preview" "~gA~r~B~UBx~b~B~UQ"

# --- 10: a colour run past the 60th, the edge and an out-of-date code -------------------------------------

# The darkest channel of the code in the output field, 0 to 255: black text reaches 0, the grey of an out-of-date
# code, RGB(56,56,56), stays at 56 and above.
code_darkest() {
    import -window root "$work/code.png"
    convert "$work/code.png" -crop "200x14+$((origin_x + 24))+$((origin_y + 190))" +repage -format "%[fx:int(255*minima)]" info:
}
code_black() { [ "$(code_darkest)" -lt 40 ]; }
# Pixels of "Code veraltet" under the code's start, tan on the black ground.
out_of_date_label() {
    import -window root "$work/label.png"
    local -a r
    read -r -a r <<<"${rect[Label4]}"
    convert "$work/label.png" -crop "${r[2]}x${r[3]}+$((origin_x + r[0]))+$((origin_y + r[1]))" +repage txt:- |
        grep -vci '#000000' || true
}
code_grey() { [ "$(code_darkest)" -ge 50 ] && [ "$(out_of_date_label)" -gt 30 ]; }
# Pixels of the lighter ground behind the characters the code leaves out, RGB(236,220,194), in the preview.
edge_pixels() {
    import -window root "$work/edge.png"
    convert "$work/edge.png" -crop "${preview_text[2]}x${preview_text[3]}+$((origin_x + preview_text[0]))+$((origin_y + preview_text[1]))" \
        +repage txt:- | grep -ci '#ECDCC2' || true
}
shows_edge() { [ "$(edge_pixels)" -gt 50 ]; }
no_edge() { [ "$(edge_pixels)" -eq 0 ]; }

clear_preview
# Narrow letters, so that all 65 stay on the one line the preview shows.
xdotool type --delay 20 "$(printf 'i%.0s' {1..65})"
wait_for shows_edge || not_ok "the characters past the 60th lie on a lighter ground" "no pixel of RGB(236,220,194)"
key ctrl+a ctrl+5
rainbow=$(printf '~ri~gi~bi%.0s' {1..20})
generate_and_copy
check_code "65 characters, ctrl+a and ctrl+5 give red, green, blue in turn; 60 reach the code" "$rainbow"
if wait_for code_black; then ok "the new code is black"; else not_ok "the new code is black" "darkest $(code_darkest)"; fi
# Typing before the first character changes the first 60: the code is out of date, yet C copies it as it is.
click "${preview_xy[@]}"
key Home
xdotool type --delay 20 "x"
if wait_for code_grey; then
    ok "a change in the first 60 turns the code grey, with its label"
else
    not_ok "a change in the first 60 turns the code grey, with its label" "darkest $(code_darkest)"
fi
own_text clipboard "marker-before-copy"
click "${copy_xy[@]}"
check_code "C still copies the out-of-date code" "$rainbow"
key ctrl+z
if wait_for code_black; then
    ok "taking the change back makes the code black again"
else
    not_ok "taking the change back makes the code black again" "darkest $(code_darkest)"
fi
click "${preview_xy[@]}"
key End BackSpace BackSpace BackSpace BackSpace BackSpace
if wait_for no_edge; then
    ok "deleting back to 60 characters takes the lighter ground away"
else
    not_ok "deleting back to 60 characters takes the lighter ground away" "$(edge_pixels) pixels of RGB(236,220,194)"
fi

# --- 11: a code typed into the code field ------------------------------------------------------------------

clear_preview
click "${code_xy[@]}"
key ctrl+a BackSpace
xdotool type --delay 50 "~r~rA~k"
wait_for shows_ink red || not_ok "a code typed into the code field shows its red A in the preview" \
    "no red in the preview"
# The preview follows a typed code, so the code is not out of date; a change in the preview makes it so.
if wait_for code_black; then ok "a typed code is black"; else not_ok "a typed code is black" "darkest $(code_darkest)"; fi
own_text clipboard "marker-before-copy"
click "${copy_xy[@]}"
check_code "C copies the code as typed" "~r~rA~k"
click "${preview_xy[@]}"
key End
xdotool type --delay 20 "x"
if wait_for code_grey; then
    ok "a change in the preview turns the typed code grey, with its label"
else
    not_ok "a change in the preview turns the typed code grey, with its label" "darkest $(code_darkest)"
fi
key BackSpace
if wait_for code_black; then
    ok "deleting the character again shows the typed code black again"
else
    not_ok "deleting the character again shows the typed code black again" "darkest $(code_darkest)"
fi
generate_and_copy
check_code "typing ~r~rA~k into the code field, then generating and copying gives ~rA" "~rA"

# --- 12: a character found by its name ---------------------------------------------------------------------

# The palette's ground right of its last line: tan (196 at its brightest) without a search, dimmed during one.
palette_blank=(440 515 70 20)
palette_dimmed() { [ "$(brightest "${palette_blank[@]}")" -lt 150 ]; }
palette_lit() { [ "$(brightest "${palette_blank[@]}")" -gt 150 ]; }

clear_preview
key ctrl+f
xdotool type --delay 50 "euro"
if wait_for palette_dimmed; then
    ok "ctrl+f and euro dim the palette but for what they find"
else
    not_ok "ctrl+f and euro dim the palette but for what they find" \
        "brightest $(brightest "${palette_blank[@]}") at ${palette_blank[*]}"
fi
key Return
wait_for palette_lit || not_ok "Return closes the search and the palette shows as before" \
    "brightest $(brightest "${palette_blank[@]}") at ${palette_blank[*]}"
generate_and_copy
check_code "ctrl+f, euro and Return insert the euro sign: the code is ~k€" "~k€"

# --- 13: closing asks before a banner that was not copied is lost -------------------------------------------

# The question is a window of its own, centred over the main window's black ground between the code and the preview.
# It is looked for on the screen: under the sanitizers a search of the X windows was seen to miss it for seconds
# while it stood there.
question_window() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$wid" | head -n 1; }
question_ground=(250 262 40 10)
asking() { [ "$(brightest "${question_ground[@]}")" -gt 150 ]; }
not_asking() { ! asking; }

if [ -n "${SKRIVOLANT_CLOSE_WINDOW:-}" ]; then
    click "${preview_xy[@]}"
    key End
    xdotool type --delay 20 "neu"
    # The copied code turns grey once the keys have changed the banner; only then is there something to ask about.
    wait_for code_grey || not_ok "typing after a copy turns the code grey" "darkest $(code_darkest)"
    # Under the sanitizers a close request was now and then left unanswered; a player clicks the button again, and
    # so does the test, a few seconds apart.
    close_asks() {
        local attempt
        for attempt in 1 2 3 4; do
            "$SKRIVOLANT_CLOSE_WINDOW" "$wid"
            deadline=5 wait_for asking && return 0
        done
        return 1
    }
    if close_asks; then
        ok "closing with a banner not copied asks first"
        import -window root "$work/close-question.png" 2>/dev/null || true
        xdotool windowfocus --sync "$(question_window)" 2>/dev/null || true
        key Escape
        if wait_for not_asking && app_alive; then
            ok "Escape answers \"Abbrechen\": the question goes and the program goes on"
        else
            not_ok "Escape answers \"Abbrechen\": the question goes and the program goes on" \
                "question still open, or the program ended"
        fi
    else
        not_ok "closing with a banner not copied asks first" "no question window"
    fi
fi

if ! app_alive; then
    not_ok "the program is still running at the end" "$(tail -n 20 "$work/program.log")"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
