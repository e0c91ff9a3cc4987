% The help beside the MEX files: help NAME shows each module's help; the commands it documents
% are exactly those of the modules' command tables, and the elements velmat's help lists are
% exactly the element names of the toolkit that velmat computes.

%!function names = table_names (folder)
%!  % Names of the {"name", handler} rows of the command tables under FOLDER.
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
%!  % Commands: MODULE('name' ...; elements: the lines of the Elements list that start with a
%!  % name ("%     name      text"), up to the list's end (an empty comment line).
%!  text = get_help_text (module);
%!  found = regexp (text, [module, '\(''([^'']+)'''], 'tokens');
%!  commands = unique (cellfun (@(t) t{1}, found, 'UniformOutput', false));
%!  elements = {};
%!  lines = strsplit (text, "\n");
%!  start = find (! cellfun (@isempty, regexp (lines, '^\s*Elements')), 1);
%!  for k = start + 1:numel (lines)
%!    if isempty (strtrim (lines{k}))
%!      break;
%!    end
%!    token = regexp (lines{k}, '^\s{4,6}([a-z][a-z0-9]*)\s{2,}\S', 'tokens');
%!    if ! isempty (token)
%!      elements{end + 1} = token{1}{1};
%!    end
%!  end
%!  elements = unique (elements);
%!endfunction

%!function yes = computes (name, nodes)
%!  % True unless a stiffness call fails with "not implemented" in plane and axisymmetric
%!  % problems; a refusal of the probe's arrays also shows that the element is there.
%!  yes = false;
%!  for problem = [1 3]
%!    try
%!      velmat (name, int32 ([0 0 0 0 1 0 0 0 zeros(1, 24)]), ...
%!              int32 ([0 0 3 * nodes 0 0 0 problem 2 zeros(1, 16)]), ...
%!              [1 1 200 0.3 zeros(1, 24)], rand (nodes, 3), zeros (400, 1), zeros (400, 1), ...
%!              zeros (400, 1), zeros (400, 1));
%!      yes = true;
%!    catch err
%!      yes = yes || isempty (strfind (err.message, 'not implemented'));
%!    end
%!  end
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
%! % velmat: commands (names of 8 characters or more, as the gateway tells them from element
%! % names; it reads 14 characters of them) and elements.
%! built = table_names (fullfile (root, 'velmat'));
%! [commands, elements] = documented ('velmat');
%! commands = unique (cellfun (@(c) c(1:min (14, end)), setdiff (commands, {'cvs'}), ...
%!                             'UniformOutput', false));
%! built_commands = built(cellfun (@numel, built) >= 8);
%! names = {'tetra4', 'hexa8', 'penta6', 'tetra10', 'hexa20', 'penta15', 'dktp', 'mitc4', ...
%!          'q4p', 'q8p', 'q9a', 't3p', 't6p', 'q5p'};
%! nodes = {4, 8, 6, 10, 20, 15, 3, 4, 4, 8, 9, 3, 6, 5};
%! built_elements = names(cellfun (@computes, names, nodes));
%! check_same (built_commands, commands, 'velmat commands', 'blocks in toolbox/help/velmat.m');
%! check_same (built_elements, elements, 'velmat elements', ...
%!             'the Elements list of toolbox/help/velmat.m');
%! for module = {'trivex', 'stepra'}
%!   name = module{1};
%!   check_same (table_names (fullfile (root, name)), documented (name), [name, ' commands'], ...
%!               ['blocks in toolbox/help/', name, '.m']);
%! end
