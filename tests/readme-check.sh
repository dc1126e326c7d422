#!/usr/bin/env bash
# Holds the README to the tree: every relative link in it and in docs/ leads to a file (and to a heading, where it
# names one), every docs/ file it names exists, every bold rule of "How Skrivolant behaves" names the tests that hold
# it, each of those tests exists under tests/ (a Qt Test slot Class::function, or a GoogleTest Suite.Name), the first
# of them carries the rule's name in its file, and no paragraph, bullet or table cell runs past 300 characters of
# prose.
# Usage: readme-check.sh [REPOSITORY-ROOT]
set -euo pipefail
# Lengths in characters, not bytes, and grep's character classes as the README's UTF-8 needs.
export LC_ALL=C.UTF-8

root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
readme=$root/README.md
[ -f "$readme" ] || { echo "not ok - no README.md in $root"; exit 1; }
max_prose=300
failed=0
not_ok() { echo "not ok - $*"; failed=$((failed + 1)); }

# The README without its fenced code blocks, which hold commands, not prose or links.
prose=$(awk '/^```/ { fenced = !fenced; next } !fenced' "$readme")

# GitHub's anchor for a heading: lower case, punctuation dropped, spaces as hyphens.
anchor_of() { sed -E 's/^#+ +//; s/[A-Z]/\L&/g; s/[^[:alnum:] _-]//g; s/ /-/g'; }

# Relative links, with an optional heading, in the README and in the docs it leads to.
check_links() { # markdown-file
    local doc=$1 dir target path heading
    dir=$(dirname "$1")
    while IFS= read -r target; do
        path=${target%%#*}
        heading=${target#"$path"}
        heading=${heading#\#}
        [ -n "$path" ] || path=${doc#"$dir"/}
        if [ ! -e "$dir/$path" ]; then
            not_ok "${doc#"$root"/}: link $target: no file $path"
        elif [ -n "$heading" ] && ! grep -E '^#+ ' "$dir/$path" | anchor_of | grep -qxF "$heading"; then
            not_ok "${doc#"$root"/}: link $target: $path has no heading #$heading"
        fi
    done < <(awk '/^```/ { fenced = !fenced; next } !fenced' "$doc" | grep -oE '\]\([^)]+\)' |
        sed -E 's/^\]\(//; s/\)$//' | grep -vE '^(https?:|mailto:)' | sort -u)
}
for doc in "$readme" "$root"/docs/*.md; do
    [ -e "$doc" ] && check_links "$doc"
done

# Every docs/ file the README names, linked or not.
while IFS= read -r path; do
    [ -e "$root/$path" ] || not_ok "names $path, which does not exist"
done < <(grep -oE 'docs/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$readme" | sort -u)

# Where tests/ defines its tests: a Qt Test slot in a file that declares its class, or a GoogleTest case.
declare -A classes=() holders=()
while IFS= read -r line; do
    file=${line%%:*}
    definition=${line#*:}
    if [[ $definition =~ ^class\ ([A-Za-z0-9_]+) ]]; then
        classes["$file ${BASH_REMATCH[1]}"]=1
    fi
done < <(grep -rE --include='*.cpp' --include='*.h' '^class [A-Za-z0-9_]+' "$root/tests" || true)
while IFS= read -r line; do
    file=${line%%:*}
    definition=${line#*:}
    if [[ $definition =~ ^void\ ([A-Za-z0-9_]+)::([A-Za-z0-9_]+)\(\) ]]; then
        [ -n "${classes["$file ${BASH_REMATCH[1]}"]:-}" ] && holders["${BASH_REMATCH[1]}::${BASH_REMATCH[2]}"]=$file
    elif [[ $definition =~ ^TEST(_F|_P)?\(([A-Za-z0-9_]+),\ ([A-Za-z0-9_]+)\) ]]; then
        holders["${BASH_REMATCH[2]}.${BASH_REMATCH[3]}"]=$file
    fi
done < <(grep -rE --include='*.cpp' '^(void [A-Za-z0-9_]+::[A-Za-z0-9_]+\(\)|TEST(_F|_P)?\()' "$root/tests" || true)

# The rules: each bullet of the section, its lines joined.
rules=$(awk '/^## / { inside = ($0 == "## How Skrivolant behaves") } inside' <<<"$prose" |
    awk '/^- / { if (rule != "") print rule; rule = $0; next }
         /^  / && rule != "" { sub(/^ +/, ""); rule = rule " " $0; next }
         { if (rule != "") print rule; rule = "" }
         END { if (rule != "") print rule }')
rule_count=0
while IFS= read -r rule; do
    [[ $rule == "- **"* ]] || { not_ok "a rule without a bold name: ${rule:0:60}"; continue; }
    rule_count=$((rule_count + 1))
    name=${rule#- \*\*}
    name=${name%%\*\**}
    name=${name%.}
    tests=()
    rest=$rule
    while [[ $rest =~ \`([A-Z][A-Za-z0-9_]*(::[a-z][A-Za-z0-9_]*|\.[A-Z][A-Za-z0-9_]*))\` ]]; do
        tests+=("${BASH_REMATCH[1]}")
        rest=${rest#*"${BASH_REMATCH[0]}"}
    done
    if [ ${#tests[@]} -eq 0 ]; then
        not_ok "rule \"$name\" names no test"
        continue
    fi
    first=
    for test in "${tests[@]}"; do
        file=${holders["$test"]:-}
        if [ -z "$file" ]; then
            not_ok "rule \"$name\": no test $test under tests/"
        elif [ -z "$first" ]; then
            first=$file
            grep -qiF "$name" "$file" ||
                not_ok "rule \"$name\": ${file#"$root"/}, which holds $test, never names the rule"
        fi
    done
done <<<"$rules"
[ "$rule_count" -gt 0 ] || not_ok "no rules found under \"## How Skrivolant behaves\""

# Prose length: a paragraph, a bullet or a table cell, without link targets and a rule's trailing test names.
while IFS= read -r long; do
    not_ok "over $max_prose characters: ${long:0:70}..."
done < <(awk '
    function flush() { if (text != "") print text; text = "" }
    /^\|/ { flush(); n = split($0, cells, "|"); for (i = 2; i < n; i++) print cells[i]; next }
    /^$/ || /^#/ { flush(); next }
    /^- / { flush(); text = $0; next }
    { sub(/^ +/, ""); text = (text == "" ? $0 : text " " $0) }
    END { flush() }' <<<"$prose" |
    sed -E 's/\]\([^)]*\)/]/g; s/ \((`[^`]+`(, )?)+\)$//' |
    while IFS= read -r text; do [ "${#text}" -le "$max_prose" ] || echo "$text"; done)

if [ "$failed" -gt 0 ]; then
    echo "$failed problems in README.md and docs/"
    exit 1
fi
echo "ok - README.md: links, docs, $rule_count rules and their tests"
