% The help beside the MEX files: help NAME shows each module's help, and the commands and
% elements it documents are exactly those in the modules' tables (names of 8 characters or
% more are commands, shorter ones elements, as the velmat gateway tells them apart).

%!function names = table_names (folder)
%!  % Names of the {"name", handler} rows of the command and element tables under FOLDER.
%!  names = {};
%!  files = [dir(fullfile (folder, '*.cpp')); dir(fullfile (folder, '*', '*.cpp'))];
%!  for k = 1:numel (files)
%!    text = fileread (fullfile (files(k).folder, files(k).name));
%!    found = regexp (text, '\{"([^"]+)",\s*&?[A-Za-z_][\w:]*\s*[,}]', 'tokens');
%!    names = [names, cellfun(@(t) t{1}, found, 'UniformOutput', false)];
%!  end
%!  names = unique (names);
%!endfunction

%!function [commands, elements] = documented (module)
%!  % Commands: MODULE('name' ...; elements: the lines of the Elements list ("%     name  text").
%!  text = get_help_text (module);
%!  found = regexp (text, [module, '\(''([^'']+)'''], 'tokens');
%!  commands = unique (cellfun (@(t) t{1}, found, 'UniformOutput', false));
%!  elements = {};
%!  lines = strsplit (text, "\n");
%!  start = find (! cellfun (@isempty, regexp (lines, '^\s*Elements')), 1);
%!  for k = start + 1:numel (lines)
%!    token = regexp (lines{k}, '^\s{4,}([a-z][a-z0-9]*)\s{2,}\S', 'tokens');
%!    if isempty (token)
%!      break;
%!    end
%!    elements{end + 1} = token{1}{1};
%!  end
%!  elements = unique (elements);
%!endfunction

%!function check_same (built, listed, what, where)
%!  missing = setdiff (built, listed);
%!  extra = setdiff (listed, built);
%!  assert (isempty (missing), '%s without %s: %s', what, where, strjoin (missing, ', '));
%!  assert (isempty (extra), '%s in %s but not built: %s', what, where, strjoin (extra, ', '));
%!endfunction

%!test
%! root = fileparts (fileparts (fileparts (which ('run_test_file'))));
%! for module = {'velmat', 'trivex', 'stepra', 'zelgrid'}
%!   name = module{1};
%!   [text, format] = get_help_text (name);
%!   assert (format, 'plain text');
%!   assert (strncmp (strtrim (text), upper (name), numel (name)), '%s: %s', name, text);
%! end
%! % velmat: commands and elements. The gateway reads 14 characters of a command name.
%! built = table_names (fullfile (root, 'velmat'));
%! [commands, elements] = documented ('velmat');
%! commands = unique (cellfun (@(c) c(1:min (14, end)), setdiff (commands, {'cvs'}), ...
%!                             'UniformOutput', false));
%! built_commands = built(cellfun (@numel, built) >= 8);
%! built_elements = built(cellfun (@numel, built) < 8);
%! check_same (built_commands, commands, 'velmat commands', 'blocks in toolbox/help/velmat.m');
%! check_same (built_elements, elements, 'velmat elements', ...
%!             'the Elements list of toolbox/help/velmat.m');
%! for module = {'trivex', 'stepra'}
%!   name = module{1};
%!   check_same (table_names (fullfile (root, name)), documented (name), [name, ' commands'], ...
%!               ['blocks in toolbox/help/', name, '.m']);
%! end
