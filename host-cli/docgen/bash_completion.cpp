/*
 * Writes the bash completion script as one string: first word lists and lookup functions made from
 * the command table, then a fixed script that reads them. When the user presses Tab, the script
 * walks the words before the cursor to find the command and the argument's position, then picks
 * the candidates from those tables, from the file system or from the program itself. The names of
 * the variables and functions made here are spelt out again in the fixed script, so both must
 * change together.
 */
#include "cli/help_text.h"
#include "docgen/completion_words.h"
#include "docgen/completions.h"

namespace tavlek::docgen {

using cli::CommandDefinition;
using cli::OptionDefinition;

namespace {

// A bash function: `case $1 in NAME) echo WORDS;; esac` for every command.
std::string BashTable(const std::string& function, std::vector<std::string> (*of)(const CommandDefinition&)) {
  // `function` is the name the fixed script calls, and `of` picks which words of a command the
  // table holds.
  std::string out = function + "() {\n  case $1 in\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    const std::vector<std::string> words = of(*definition);
    // A command with the options --show and --workdir gives `NAME) echo --show --workdir ;;`. One
    // without words gets no arm, so the function prints nothing and the script finds no match.
    if (!words.empty()) out += std::string("    ") + definition->name + ") echo " + Join(words) + " ;;\n";
  }
  return out + "  esac\n}\n";
}

// `case "$1 $2" in "COMMAND --OPTION") echo WORDS;; esac`: the words an option's value may be.
std::string BashOptionChoices() {
  // Command and option are joined by a blank into one case word, since the same option may have
  // other choices under another command.
  std::string out = "_tavlek_option_choices() {\n  case \"$1 $2\" in\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    for (const auto& [option, words] : OptionChoices(*definition)) {
      // For --show this gives `"NAME --show") echo normal maximized minimized ;;`. An option
      // without choices has no arm, so the script offers nothing for its value.
      out += std::string("    \"") + definition->name + " " + option + "\") echo " + words + " ;;\n";
    }
  }
  return out + "  esac\n}\n";
}

}  // namespace

std::string BashCompletion() {
  // Options that take a FILE or FOLDER are in `values` as well as in their own list. The script
  // therefore tests folders and files before values; the other way round, no path would be
  // offered.
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("# bash completion for tavlek. ") + kMadeFrom + "\n\n";
  // The script expands the global option lists unquoted to split them at blanks, so no single word
  // may hold a blank.
  out += "_tavlek_commands=" + ShellQuoted(Join(CommandNames())) + "\n";
  out += "_tavlek_global_flags=" + ShellQuoted(Join(global.flags)) + "\n";
  out += "_tavlek_global_values=" + ShellQuoted(Join(global.values)) + "\n";
  out += "_tavlek_global_files=" + ShellQuoted(Join(global.files)) + "\n";
  out += "_tavlek_global_folders=" + ShellQuoted(Join(global.folders)) + "\n\n";
  out += BashTable("_tavlek_command_values", &ValueOptions);
  out += BashTable("_tavlek_command_flags", &FlagOptions);
  // The order matters: the script takes the name at the cursor's position. With "GROUP ITEM" and
  // one argument given, position is 1, which is ITEM, and the group to ask about is the argument
  // at index 0.
  out += BashTable("_tavlek_arguments", &ArgumentNames);
  out += BashTable("_tavlek_argument_choices", &FirstArgumentChoices);
  out += BashOptionChoices();
  // For `tavlek --prefix P NAME G` and the cursor after it, the walk keeps P as the prefix and
  // skips it, takes NAME as the command and stores G as given[0], leaving position at 1. A `--`
  // ends the options only once a command is there. The prefix and registry choice are cleared at
  // each completion, then passed on by _tavlek_ask so that names come from the same prefix.
  // Everything up to the closing )BASH" is written out as it stands, with no C++ escapes.
  out += R"BASH(
_tavlek_has() {
  local word=$1 known
  shift
  for known in "$@"; do [[ $known == "$word" ]] && return 0; done
  return 1
}

# A word as the command will get it: without its quotes or escapes (a word
# is only read, never run).
_tavlek_unquoted() {
  case $1 in
    \'*) local word=${1:1} && printf '%s' "${word%\'}" ;;
    \"*) local word=${1:1} && printf '%s' "${word%\"}" ;;
    *) sed 's/\\\(.\)/\1/g' <<<"$1" | tr -d '\n' ;;
  esac
}

# Names from the program being completed (__complete-groups, or
# __complete-items GROUP), for the prefix and registry choice on the line.
_tavlek_ask() {
  local program=${COMP_WORDS[0]/#\~/$HOME}
  local -a options=()
  [[ -n $_tavlek_prefix ]] && options+=(--prefix "$(_tavlek_unquoted "${_tavlek_prefix/#\~/$HOME}")")
  [[ -n $_tavlek_registry ]] && options+=("$_tavlek_registry")
  "$program" "${options[@]}" "$@" 2>/dev/null
}

# Readline puts a name after an opening quote as it is, and an unquoted one
# needs its blanks and backslashes escaped.
_tavlek_complete_names() {
  local typed=$1 quoted="" name
  shift
  case $typed in
    \'* | \"*) typed=${typed:1} quoted=1 ;;
    *) typed=$(_tavlek_unquoted "$typed") ;;
  esac
  COMPREPLY=()
  while IFS= read -r name; do
    [[ $name == "$typed"* ]] || continue
    if [[ -n $quoted ]]; then COMPREPLY+=("$name"); else COMPREPLY+=("$(printf '%q' "$name")"); fi
  done < <(_tavlek_ask "$@")
}

_tavlek() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command="" position=0 ended="" word i
  local -a given=()
  _tavlek_prefix="" _tavlek_registry=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $ended && $word == -- && -n $command ]]; then
      ended=1
    elif [[ -z $ended ]] && _tavlek_has "$word" $_tavlek_global_values; then
      [[ $word == --prefix ]] && _tavlek_prefix=${COMP_WORDS[i + 1]}
      ((i++))
    elif [[ -z $ended ]] && _tavlek_has "$word" $_tavlek_global_flags; then
      [[ $word == --registry || $word == --no-registry ]] && _tavlek_registry=$word
    elif [[ -z $command ]]; then
      command=$word
    elif [[ -z $ended ]] && _tavlek_has "$word" $(_tavlek_command_values "$command"); then
      ((i++))
    elif [[ -z $ended && $word == --* ]]; then
      :
    else
      given[position]=$word
      ((position++))
    fi
  done

  if [[ -z $ended ]] && _tavlek_has "$prev" $_tavlek_global_folders; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    return
  fi
  if [[ -z $ended ]] && _tavlek_has "$prev" $_tavlek_global_files; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    return
  fi
  if [[ -z $ended ]] && _tavlek_has "$prev" $_tavlek_global_values $(_tavlek_command_values "$command"); then
    mapfile -t COMPREPLY < <(compgen -W "$(_tavlek_option_choices "$command" "$prev")" -- "$cur")
    return
  fi
  if [[ -z $ended && $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_tavlek_global_flags $_tavlek_global_values $(_tavlek_command_flags "$command") $(_tavlek_command_values "$command")" -- "$cur")
    return
  fi
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_tavlek_commands" -- "$cur")
    return
  fi
  local -a names
  read -r -a names <<<"$(_tavlek_arguments "$command")"
  case ${names[position]:-} in
    GROUP) _tavlek_complete_names "$cur" __complete-groups ;;
    ITEM | OLD-ITEM | NEW-ITEM)
      # The shortcuts of the group given before it.
      for i in "${!names[@]}"; do
        [[ ${names[i]} == GROUP ]] && _tavlek_complete_names "$cur" __complete-items -- "$(_tavlek_unquoted "${given[i]:-}")"
      done
      ;;
    ACTION) mapfile -t COMPREPLY < <(compgen -W "$(_tavlek_argument_choices "$command")" -- "$cur") ;;
    SCRIPT | LOG)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
    COMMAND) mapfile -t COMPREPLY < <(compgen -W "$_tavlek_commands" -- "$cur") ;;
    *) COMPREPLY=() ;;
  esac
}
complete -F _tavlek tavlek
)BASH";
  return out;
}

}  // namespace tavlek::docgen
