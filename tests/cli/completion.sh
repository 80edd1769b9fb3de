#!/usr/bin/env bash
# The bash completion files, sourced into bash with bash-completion as a login shell has it:
# a command, an option and an option's value are completed, each command is offered just
# the options its own --help lists, and the files of the three programs are all sourceable.
#   completion.sh SOURCE_DIR CLI
set -uo pipefail
source_dir=$1
cli=$2
completions=$source_dir/data/completions
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "completion: bash-completion is not installed"; exit 77; }

# shellcheck disable=SC1090
source "$bash_completion"
for program in glyphcrate glyphcrate-cli glyphcrate-thumbnailer; do
  source "$completions/$program.bash" || { echo "completion: $program.bash does not source"; exit 1; }
  complete -p "$program" > /dev/null || { echo "completion: $program has no completion"; exit 1; }
done

failed=0
# complete WANTED WORD...: completes the last word of the command line WORD..., as the shell
# does at the cursor, and compares the sorted candidates with WANTED.
complete_line() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local function
  function=$(complete -p "$1" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [ "$got" != "$wanted" ]; then
    echo "completion: '${COMP_WORDS[*]}' gave '$got', not '$wanted'"
    failed=1
  fi
}

complete_line "save-all save-grouped save-one-file" glyphcrate-cli save
complete_line "list" glyphcrate-cli l
complete_line "--help --version" glyphcrate-cli --
complete_line "--folder --format" glyphcrate-cli save-all --fo
complete_line "--folder" glyphcrate-cli save-grouped --fo
complete_line "icons" glyphcrate-cli list --filter ic
complete_line "ico png" glyphcrate-cli save-all --folder out --format ""
complete_line "numbers source" glyphcrate-cli save-grouped --names=""
complete_line "--quiet" glyphcrate-cli save-one-file --q
complete_line "" glyphcrate-cli list --q
complete_line "bitmap" glyphcrate-cli save-all --folder out --type b
complete_line "1 16" glyphcrate-cli list --depth 1
complete_line "--help --version" glyphcrate --
complete_line "--help --size --version -s" glyphcrate-thumbnailer -
complete_line "128" glyphcrate-thumbnailer --size 12

# Files: a module may have any name.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/shell.dll" "$work/Icon.ICO" "$work/notes.txt"
mkdir "$work/out"
complete_line "$work/Icon.ICO $work/notes.txt $work/out $work/shell.dll" glyphcrate-cli list "$work/"
complete_line "$work/out" glyphcrate-cli save-all --folder "$work/"

# Each command is offered the options its own help lists, no more and no fewer.
for command in list save-all save-grouped save-one-file; do
  listed=$("$cli" "$command" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort | xargs)
  [ -n "$listed" ] || { echo "completion: $command --help lists no option"; failed=1; }
  complete_line "$listed" glyphcrate-cli "$command" --
done

# The zsh files at least parse, where zsh is installed.
if command -v zsh > /dev/null; then
  for program in glyphcrate glyphcrate-cli glyphcrate-thumbnailer; do
    zsh -n "$completions/_$program" || { echo "completion: _$program does not parse"; failed=1; }
  done
fi

[ $failed -eq 0 ] && echo "completion: commands, options, values and files complete"
exit $failed
