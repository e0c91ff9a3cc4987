% build_mex from the Octave prompt: it compiles the files CMake compiles for each module, and
% the modules it writes pass an Octave test script run against them in a fresh session.

%!function files = real_paths (files)
%!  % Paths with links resolved; a file that does not exist keeps its name.
%!  for k = 1:numel (files)
%!    resolved = canonicalize_file_name (files{k});
%!    if ! isempty (resolved)
%!      files{k} = resolved;
%!    end
%!  end
%!  files = sort (files);
%!endfunction

%!test
%! out = tempname ();
%! built = build_mex (out);
%! assert ({built.name}, {'velmat', 'trivex', 'stepra', 'zelgrid'});
%! % CMake writes the sources of each MEX file it builds beside its mex/ folder.
%! lists = fullfile (fileparts (fileparts (which ('velmat'))), 'mex_sources');
%! assert (exist (lists, 'dir') == 7, ['CMake''s source lists are not in %s: run this test ', ...
%!         'with the mex folder of a CMake build first on the path'], lists);
%! for k = 1:numel (built)
%!   assert (exist (built(k).file, 'file') > 0, 'no %s', built(k).file);
%!   cmake_list = strsplit (strtrim (fileread (fullfile (lists, [built(k).name, '.txt']))), "\n");
%!   ours = real_paths (built(k).sources);
%!   theirs = real_paths (cmake_list);
%!   only_cmake = setdiff (theirs, ours);
%!   only_script = setdiff (ours, theirs);
%!   assert (isempty (only_cmake) && isempty (only_script), ...
%!           ['%s: CMake and build_mex compile different files; only CMake: %s; ', ...
%!            'only build_mex: %s (list sources in toolbox/mex_sources.txt)'], ...
%!           built(k).name, strjoin (only_cmake, ' '), strjoin (only_script, ' '));
%! end
%! assert (exist (fullfile (out, 'velmat.m'), 'file'), 2);
%! assert (exist (fullfile (out, 'Contents.m'), 'file'), 2);
%! % One test script in a new session whose path starts with the new folder.
%! here = fileparts (mfilename ('fullpath'));
%! if isempty (here)
%!   here = fileparts (which ('run_test_file'));
%! end
%! script = sprintf (["addpath('%s'); addpath('%s'); ", ...
%!                    "assert(strcmp(fileparts(which('velmat')), '%s')); ", ...
%!                    "run_test_file('%s')"], here, out, out, fullfile (here, 'test_assembly.m'));
%! octave = fullfile (OCTAVE_HOME (), 'bin', 'octave-cli');
%! [status, output] = system (sprintf ('"%s" --norc --quiet --no-history --eval "%s"', ...
%!                                     octave, script));
%! assert (status == 0, '%s', output);
%! assert (! isempty (strfind (output, 'test_assembly.m:')), '%s', output);
%! confirm_recursive_rmdir (false, 'local');
%! rmdir (out, 's');

%!error <mex_sources.txt lists no module 'brick'> build_mex (tempname (), {'brick'})
