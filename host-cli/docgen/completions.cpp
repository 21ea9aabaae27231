#include "docgen/completions.h"

#include <vector>

#include "cli/command.h"
#include "cli/help_text.h"

namespace tavlek::docgen {
namespace {

using cli::CommandDefinition;
using cli::OptionDefinition;

constexpr char kMadeFrom[] = "Made from tavlek's command table by tavlek_docs: do not edit.";

// Inside '...' of bash and zsh.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Inside '...' of fish, where \ and ' are escaped.
std::string FishQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::vector<std::string> Forms(const OptionDefinition& option) {
  std::vector<std::string> forms{std::string("--") + option.name};
  if (option.short_name != 0) forms.push_back(std::string("-") + option.short_name);
  return forms;
}

// The global options' words: flags, options that take a value, and those
// whose value is a Linux file or folder ("FILE", "FOLDER").
struct GlobalWords {
  std::vector<std::string> flags, values, files, folders;
};

GlobalWords GlobalWordsOf() {
  GlobalWords words;
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    for (const std::string& form : Forms(option)) {
      (option.value == nullptr ? words.flags : words.values).push_back(form);
      if (option.value != nullptr && std::string(option.value) == "FILE") words.files.push_back(form);
      if (option.value != nullptr && std::string(option.value) == "FOLDER") words.folders.push_back(form);
    }
  }
  return words;
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandDefinition* definition : cli::VisibleCommands()) names.push_back(definition->name);
  return names;
}

std::vector<std::string> ArgumentNames(const CommandDefinition& definition) {
  std::vector<std::string> names(definition.arguments.begin(), definition.arguments.end());
  if (definition.optional_argument != nullptr) names.push_back(definition.optional_argument);
  return names;
}

// The command's options, those that take a value (`values`) or not.
std::vector<std::string> CommandOptions(const CommandDefinition& definition, bool values) {
  std::vector<std::string> names;
  for (const OptionDefinition& option : definition.options) {
    if ((option.value != nullptr) == values) names.push_back(std::string("--") + option.name);
  }
  return names;
}

// A bash function: `case $1 in NAME) echo WORDS;; esac` for every command.
std::string BashTable(const std::string& function, std::vector<std::string> (*of)(const CommandDefinition&)) {
  std::string out = function + "() {\n  case $1 in\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    const std::vector<std::string> words = of(*definition);
    if (!words.empty()) out += std::string("    ") + definition->name + ") echo " + Join(words) + " ;;\n";
  }
  return out + "  esac\n}\n";
}

std::vector<std::string> ValueOptions(const CommandDefinition& definition) {
  return CommandOptions(definition, true);
}
std::vector<std::string> FlagOptions(const CommandDefinition& definition) {
  return CommandOptions(definition, false);
}

}  // namespace

std::string BashCompletion() {
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("# bash completion for tavlek. ") + kMadeFrom + "\n\n";
  out += "_tavlek_commands=" + ShellQuoted(Join(CommandNames())) + "\n";
  out += "_tavlek_global_flags=" + ShellQuoted(Join(global.flags)) + "\n";
  out += "_tavlek_global_values=" + ShellQuoted(Join(global.values)) + "\n";
  out += "_tavlek_global_files=" + ShellQuoted(Join(global.files)) + "\n";
  out += "_tavlek_global_folders=" + ShellQuoted(Join(global.folders)) + "\n\n";
  out += BashTable("_tavlek_command_values", &ValueOptions);
  out += BashTable("_tavlek_command_flags", &FlagOptions);
  out += BashTable("_tavlek_arguments", &ArgumentNames);
  out += R"BASH(
_tavlek_has() {
  local word=$1 known
  shift
  for known in "$@"; do [[ $known == "$word" ]] && return 0; done
  return 1
}

# The group names of the prefix and registry choice on the command line,
# asked of the program being completed.
_tavlek_groups() {
  local program=${COMP_WORDS[0]/#\~/$HOME}
  local -a options=()
  [[ -n $_tavlek_prefix ]] && options+=(--prefix "${_tavlek_prefix/#\~/$HOME}")
  [[ -n $_tavlek_registry ]] && options+=("$_tavlek_registry")
  "$program" "${options[@]}" __complete-groups 2>/dev/null
}

# Readline puts a name after an opening quote as it is, and an unquoted one
# needs its blanks and backslashes escaped.
_tavlek_complete_groups() {
  local typed=$1 quoted="" name
  case $typed in
    \'* | \"*) typed=${typed:1} quoted=1 ;;
    *) typed=$(sed 's/\\\(.\)/\1/g' <<<"$typed") ;;
  esac
  COMPREPLY=()
  while IFS= read -r name; do
    [[ $name == "$typed"* ]] || continue
    if [[ -n $quoted ]]; then COMPREPLY+=("$name"); else COMPREPLY+=("$(printf '%q' "$name")"); fi
  done < <(_tavlek_groups)
}

_tavlek() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command="" position=0 ended="" word i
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
    COMPREPLY=()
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
    GROUP) _tavlek_complete_groups "$cur" ;;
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

std::string ZshCompletion() {
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("#compdef tavlek\n# zsh completion for tavlek. ") + kMadeFrom + "\n\n_tavlek() {\n";
  out += "  local -a commands=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += "    " + ShellQuoted(std::string(definition->name) + ":" + definition->summary) + "\n";
  }
  out += "  )\n  local -a global_options=(\n";
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    for (const std::string& form : Forms(option)) out += "    " + ShellQuoted(form + ":" + option.help) + "\n";
  }
  out += "  )\n";
  out += "  local -a global_flags=(" + Join(global.flags) + ") global_values=(" + Join(global.values) + ")\n";
  out += "  local -a global_files=(" + Join(global.files) + ") global_folders=(" + Join(global.folders) + ")\n";
  out += "  local -A arguments=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += std::string("    ") + definition->name + " " + ShellQuoted(Join(ArgumentNames(*definition))) + "\n";
  }
  out += "  )\n  local -A command_values=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += std::string("    ") + definition->name + " " + ShellQuoted(Join(ValueOptions(*definition))) + "\n";
  }
  out += "  )\n  local -A command_options=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    std::string described;
    for (const OptionDefinition& option : definition->options) {
      described += (described.empty() ? "" : "\n") + std::string("--") + option.name + ":" + option.help;
    }
    out += std::string("    ") + definition->name + " " + ShellQuoted(described) + "\n";
  }
  out += "  )\n";
  out += R"ZSH(
  local command="" position=0 ended="" prefix="" registry="" word prev=${words[CURRENT-1]}
  local -i i
  for ((i = 2; i < CURRENT; i++)); do
    word=${words[i]}
    if [[ -z $ended && $word == -- && -n $command ]]; then
      ended=1
    elif [[ -z $ended ]] && (( ${global_values[(Ie)$word]} )); then
      [[ $word == --prefix ]] && prefix=${words[i+1]}
      (( i++ ))
    elif [[ -z $ended ]] && (( ${global_flags[(Ie)$word]} )); then
      [[ $word == --registry || $word == --no-registry ]] && registry=$word
    elif [[ -z $command ]]; then
      command=$word
    elif [[ -z $ended ]] && (( ${${=command_values[$command]}[(Ie)$word]} )); then
      (( i++ ))
    elif [[ -z $ended && $word == --* ]]; then
      :
    else
      (( position++ ))
    fi
  done

  if [[ -z $ended ]]; then
    if (( ${global_folders[(Ie)$prev]} )); then _files -/; return; fi
    if (( ${global_files[(Ie)$prev]} )); then _files; return; fi
    if (( ${global_values[(Ie)$prev]} )) || (( ${${=command_values[$command]}[(Ie)$prev]} )); then
      _message value; return
    fi
    if [[ $PREFIX == -* ]]; then
      local -a options=("${global_options[@]}")
      [[ -n $command && -n ${command_options[$command]} ]] && options+=("${(@f)command_options[$command]}")
      _describe -t options option options
      return
    fi
  fi
  if [[ -z $command ]]; then
    _describe -t commands command commands
    return
  fi
  local -a names=(${=arguments[$command]})
  case ${names[position+1]} in
    GROUP)
      local -a options=() groups
      [[ -n $prefix ]] && options+=(--prefix ${~prefix})
      [[ -n $registry ]] && options+=($registry)
      groups=("${(@f)$(${~words[1]} $options __complete-groups 2>/dev/null)}")
      compadd -a groups
      ;;
    SCRIPT|LOG) _files ;;
    COMMAND) _describe -t commands command commands ;;
    *) _message ${names[position+1]:-argument} ;;
  esac
}

_tavlek "$@"
)ZSH";
  return out;
}

std::string FishCompletion() {
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("# fish completion for tavlek. ") + kMadeFrom + "\n\n";
  out += "set -g __tavlek_global_values " + Join(global.values) + "\n";
  out += "set -g __tavlek_global_flags " + Join(global.flags) + "\n\n";
  auto table = [&](const std::string& function, std::vector<std::string> (*of)(const CommandDefinition&)) {
    std::string text = "function " + function + "\n    switch $argv[1]\n";
    for (const CommandDefinition* definition : cli::VisibleCommands()) {
      const std::vector<std::string> words = of(*definition);
      if (!words.empty())
        text += std::string("        case ") + definition->name + "\n            printf '%s\\n' " + Join(words) + "\n";
    }
    return text + "    end\nend\n\n";
  };
  out += table("__tavlek_command_values", &ValueOptions);
  out += table("__tavlek_arguments", &ArgumentNames);
  out += R"FISH(# Reads the words before the cursor: the command, how many of its arguments
# are there, and the prefix and registry options given.
function __tavlek_walk
    set -l tokens (commandline -opc)
    set -g __tavlek_command ''
    set -g __tavlek_position 0
    set -g __tavlek_prefix ''
    set -g __tavlek_registry ''
    set -l ended 0
    set -l i 2
    while test $i -le (count $tokens)
        set -l word $tokens[$i]
        if test $ended -eq 0 -a "$word" = -- -a -n "$__tavlek_command"
            set ended 1
        else if test $ended -eq 0; and contains -- $word $__tavlek_global_values
            if test "$word" = --prefix -a $i -lt (count $tokens)
                set __tavlek_prefix $tokens[(math $i + 1)]
            end
            set i (math $i + 1)
        else if test $ended -eq 0; and contains -- $word $__tavlek_global_flags
            contains -- $word --registry --no-registry; and set __tavlek_registry $word
        else if test -z "$__tavlek_command"
            set __tavlek_command $word
        else if test $ended -eq 0; and contains -- $word (__tavlek_command_values $__tavlek_command)
            set i (math $i + 1)
        else if test $ended -eq 0; and string match -q -- '--*' $word
        else
            set __tavlek_position (math $__tavlek_position + 1)
        end
        set i (math $i + 1)
    end
end

function __tavlek_needs_command
    __tavlek_walk
    test -z "$__tavlek_command"
end

function __tavlek_using
    __tavlek_walk
    contains -- "$__tavlek_command" $argv
end

function __tavlek_argument_is
    __tavlek_walk
    test -n "$__tavlek_command"; or return 1
    set -l names (__tavlek_arguments $__tavlek_command)
    set -l index (math $__tavlek_position + 1)
    test $index -le (count $names); and contains -- $names[$index] $argv
end

function __tavlek_groups
    __tavlek_walk
    set -l program (commandline -opc)[1]
    set -l options
    test -n "$__tavlek_prefix"; and set options --prefix (string replace -r '^~' $HOME -- $__tavlek_prefix)
    test -n "$__tavlek_registry"; and set options $options $__tavlek_registry
    $program $options __complete-groups 2>/dev/null
end

complete -c tavlek -f
complete -c tavlek -n '__tavlek_argument_is GROUP' -a '(__tavlek_groups)'
complete -c tavlek -n '__tavlek_argument_is SCRIPT LOG' -F
)FISH";
  std::vector<std::string> names = CommandNames();
  out += "complete -c tavlek -n '__tavlek_argument_is COMMAND' -a " + FishQuoted(Join(names)) + "\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += std::string("complete -c tavlek -n __tavlek_needs_command -a ") + definition->name + " -d " +
           FishQuoted(definition->summary) + "\n";
  }
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    std::string line = std::string("complete -c tavlek -l ") + option.name;
    if (option.short_name != 0) line += std::string(" -s ") + option.short_name;
    if (option.value != nullptr) {
      const std::string value = option.value;
      line += value == "FILE" ? " -r -F" : value == "FOLDER" ? " -r -a '(__fish_complete_directories)'" : " -x";
    }
    out += line + " -d " + FishQuoted(option.help) + "\n";
  }
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    for (const OptionDefinition& option : definition->options) {
      out += std::string("complete -c tavlek -n '__tavlek_using ") + definition->name + "' -l " + option.name +
             (option.value != nullptr ? " -x" : "") + " -d " + FishQuoted(option.help) + "\n";
    }
  }
  return out;
}

}  // namespace tavlek::docgen
