/*
 * Builds the fish script as one string: word lists and two lookup functions made from the command
 * table, then fixed fish functions, then the complete lines for commands, options and choices.
 * When the script runs, __tavlek_walk reads the words before the cursor and leaves the command,
 * the arguments given and the prefix and registry choice in global variables. The conditions and
 * name lookups run that walk first and then read those globals. The fixed text calls the generated
 * functions and variables by name, so a rename has to be made in both places.
 */
#include "cli/help_text.h"
#include "docgen/completion_words.h"
#include "docgen/completions.h"

namespace tavlek::docgen {

using cli::CommandDefinition;
using cli::OptionDefinition;

std::string FishCompletion() {
  const GlobalWords global = GlobalWordsOf();
  std::string out = std::string("# fish completion for tavlek. ") + kMadeFrom + "\n\n";
  // The walk steps over the word after each of these. A value option left out of this list would
  // have its value taken for the command.
  out += "set -g __tavlek_global_values " + Join(global.values) + "\n";
  out += "set -g __tavlek_global_flags " + Join(global.flags) + "\n\n";
  // Writes a fish function that switches on the command name and prints that command's words one
  // per line, which a command substitution turns back into a list.
  auto table = [&](const std::string& function, std::vector<std::string> (*of)(const CommandDefinition&)) {
    std::string text = "function " + function + "\n    switch $argv[1]\n";
    for (const CommandDefinition* definition : cli::VisibleCommands()) {
      const std::vector<std::string> words = of(*definition);
      // A command without words gets no case: printf with no arguments would still print an empty
      // line, which the caller would read as one empty word.
      if (!words.empty())
        text += std::string("        case ") + definition->name + "\n            printf '%s\\n' " + Join(words) + "\n";
    }
    return text + "    end\nend\n\n";
  };
  out += table("__tavlek_command_values", &ValueOptions);
  out += table("__tavlek_arguments", &ArgumentNames);
  // With the words tavlek --prefix P CMD A before the cursor, the walk starts at 2, stores P and
  // skips it, takes CMD at 4 as the command and A at 5 as given. The position is then 1, so
  // __tavlek_argument_is tests the second argument name of CMD. After a command, -- ends the
  // options, and later words count as arguments even if they start with dashes.
  out += R"FISH(# Reads the words before the cursor: the command, its arguments given so far,
# and the prefix and registry options given.
function __tavlek_walk
    set -l tokens (commandline -opc)
    set -g __tavlek_command ''
    set -g __tavlek_position 0
    set -g __tavlek_given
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
            set -a __tavlek_given $word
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

# Names from the program being completed, for the prefix and registry choice on the line.
function __tavlek_ask
    __tavlek_walk
    set -l program (commandline -opc)[1]
    set -l options
    test -n "$__tavlek_prefix"; and set options --prefix (string replace -r '^~' $HOME -- $__tavlek_prefix)
    test -n "$__tavlek_registry"; and set options $options $__tavlek_registry
    $program $options $argv 2>/dev/null
end

# The shortcuts of the group given before the item.
function __tavlek_items
    __tavlek_walk
    set -l index (contains -i -- GROUP (__tavlek_arguments $__tavlek_command)); or return
    test $index -le (count $__tavlek_given); or return
    __tavlek_ask __complete-items -- $__tavlek_given[$index]
end

complete -c tavlek -f
complete -c tavlek -n '__tavlek_argument_is GROUP' -a '(__tavlek_ask __complete-groups)'
complete -c tavlek -n '__tavlek_argument_is ITEM OLD-ITEM NEW-ITEM' -a '(__tavlek_items)'
complete -c tavlek -n '__tavlek_argument_is SCRIPT LOG' -F
)FISH";
  std::vector<std::string> names = CommandNames();
  out += "complete -c tavlek -n '__tavlek_argument_is COMMAND' -a " + FishQuoted(Join(names)) + "\n";
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    // One line per command, because -d describes all the candidates of its line.
    out += std::string("complete -c tavlek -n __tavlek_needs_command -a ") + definition->name + " -d " +
           FishQuoted(definition->summary) + "\n";
    const std::vector<std::string> choices = FirstArgumentChoices(*definition);
    if (!choices.empty()) {
      // Both conditions are needed: the first picks the command whose choices these are, the
      // second waits until the argument at the cursor is the one named ACTION.
      out += std::string("complete -c tavlek -n '__tavlek_using ") + definition->name +
             "; and __tavlek_argument_is ACTION' -a " + FishQuoted(Join(choices)) + "\n";
    }
  }
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    std::string line = std::string("complete -c tavlek -l ") + option.name;
    if (option.short_name != 0) line += std::string(" -s ") + option.short_name;
    if (option.value != nullptr) {
      // Made a std::string so that == compares the text and not the addresses.
      const std::string value = option.value;
      // The general -f above turns file names off, so FILE needs -F to bring them back. FOLDER
      // offers directories only, and other kinds get -x, which requires a value and offers no
      // files.
      line += value == "FILE" ? " -r -F" : value == "FOLDER" ? " -r -a '(__fish_complete_directories)'" : " -x";
    }
    out += line + " -d " + FishQuoted(option.help) + "\n";
  }
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    const std::string using_it = std::string("complete -c tavlek -n '__tavlek_using ") + definition->name + "' -l ";
    // Apart from the option's line, so that its help is not every value's description.
    for (const auto& [option, words] : OptionChoices(*definition)) {
      // The option comes with its two dashes while -l wants the bare name, so --name becomes name.
      // An option shorter than two characters would make substr throw.
      out += using_it + option.substr(2) + " -x -a " + FishQuoted(words) + "\n";
    }
    for (const OptionDefinition& option : definition->options) {
      // Unlike the global options, a value here gets -x whatever its kind.
      out += using_it + option.name + (option.value != nullptr ? " -x" : "") + " -d " + FishQuoted(option.help) + "\n";
    }
  }
  return out;
}

}  // namespace tavlek::docgen
