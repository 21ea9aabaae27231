/*
 * Builds the zsh completion function as one string: arrays made from the command and option
 * tables, followed by a fixed body that reads them. On each completion the body walks the words
 * before the cursor to find the command, the argument position and the prefix and registry
 * options. It then offers option values, options, commands or arguments, in that order.
 */
#include "cli/help_text.h"
#include "docgen/completion_words.h"
#include "docgen/completions.h"

namespace tavlek::docgen {

using cli::CommandDefinition;
using cli::OptionDefinition;

std::string ZshCompletion() {
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("#compdef tavlek\n# zsh completion for tavlek. ") + kMadeFrom + "\n\n_tavlek() {\n";
  out += "  local -a commands=(\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    // _describe takes each entry as name:description, split at the first unescaped colon.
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
    // An associative array is filled from alternating keys and values, so the joined names must
    // stay one quoted word; the body splits them again with ${=...}.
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
      // Options are parted by newlines, not blanks, because help texts hold blanks; the body
      // splits them with the (f) flag.
      described += (described.empty() ? "" : "\n") + std::string("--") + option.name + ":" + option.help;
    }
    out += std::string("    ") + definition->name + " " + ShellQuoted(described) + "\n";
  }
  out += "  )\n";
  // For "tavlek CMD A" and a blank, CURRENT is 4: the loop takes CMD as the command, A raises
  // position to 1, and names[2] decides what is offered, as zsh arrays start at 1. The (Ie)
  // subscript gives the index of an exact match or 0, which counts as false. Folder and file
  // options are tested before the general value options, whose branch shows just a message and
  // returns.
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

}  // namespace tavlek::docgen
