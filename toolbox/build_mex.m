function built = build_mex(outdir, modules)
  % BUILD_MEX  Builds the modules velmat, trivex, stepra and zelgrid from the Octave prompt
  % (mkoctfile --mex) or the MATLAB prompt (mex, linked with MATLAB's BLAS).
  %   build_mex()                  builds all four into build/mex of the repository
  %   build_mex(OUTDIR)            builds them into OUTDIR (created when missing)
  %   build_mex(OUTDIR, MODULES)   builds the modules named in the cell MODULES
  %   BUILT = build_mex(...)       one entry per module: name, file (the MEX file written)
  %                                and sources (the files compiled, absolute paths)
  % The sources are those listed in toolbox/mex_sources.txt, the list CMake builds from. The
  % help files and the toolbox's M-files are copied into OUTDIR too, so that addpath(OUTDIR)
  % gives the whole toolbox. Objects are compiled in a temporary folder, never beside the
  % sources; in Octave JOBS of them at a time (the environment variable JOBS, else the number
  % of processors).
  here = fileparts(mfilename('fullpath'));
  root = fileparts(here);
  if nargin < 1 || isempty(outdir)
    outdir = fullfile(root, 'build', 'mex');
  end
  if nargin < 2 || isempty(modules)
    modules = {'velmat', 'trivex', 'stepra', 'zelgrid'};
  end
  list = read_source_list(fullfile(here, 'mex_sources.txt'), root);
  for k = 1:numel(modules)
    if ~isfield(list, modules{k})
      error('build_mex: mex_sources.txt lists no module ''%s''.', modules{k});
    end
  end
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end
  octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  work = tempname();
  mkdir(work);
  cleanup = onCleanup(@() remove_folder(work));
  built = struct('name', {}, 'file', {}, 'sources', {});
  for k = 1:numel(modules)
    name = modules{k};
    sources = [list.(name), list.common];
    libs = {};
    if isfield(list, [name, '_libs'])
      libs = list.([name, '_libs']);
    end
    fprintf('build_mex: %s, %d sources\n', name, numel(sources));
    if octave
      file = build_octave(name, sources, libs, root, outdir, fullfile(work, name));
    else
      file = build_matlab(name, sources, libs, root, outdir);
    end
    built(k).name = name;
    built(k).file = file;
    built(k).sources = sources;
  end
  copy_toolbox_files(here, outdir);
end

function file = build_octave(name, sources, libs, root, outdir, work)
  % Each source compiled to its own object in WORK by mkoctfile, JOBS of them at a time (the
  % environment's JOBS, else the processor count), then one link.
  mkdir(work);
  old = getenv('CXXFLAGS');
  setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')), ' -std=c++17']);
  restore = onCleanup(@() setenv('CXXFLAGS', old));
  tool = fullfile(OCTAVE_HOME(), 'bin', 'mkoctfile');
  if ~exist(tool, 'file')
    tool = 'mkoctfile';
  end
  objects = cell(size(sources));
  logs = cell(size(sources));
  commands = cell(size(sources));
  for k = 1:numel(sources)
    objects{k} = fullfile(work, sprintf('%03d.o', k));
    logs{k} = [objects{k}, '.log'];
    commands{k} = sprintf('"%s" --mex -c "-I%s" -DNDEBUG "%s" -o "%s" > "%s" 2>&1', tool, ...
                          root, sources{k}, objects{k}, logs{k});
  end
  status = run_parallel(commands, job_count());
  failed = find(status ~= 0, 1);
  if ~isempty(failed)
    error('build_mex: compiling %s failed:\n%s', sources{failed}, fileread(logs{failed}));
  end
  link = {};
  if any(strcmp(libs, 'blas'))
    link = strsplit(strtrim(mkoctfile('-p', 'BLAS_LIBS')), ' ');
  end
  if any(strcmp(libs, 'threads'))
    link = [link, {'-lpthread'}];
  end
  file = fullfile(outdir, [name, '.mex']);
  [output, status] = mkoctfile('--mex', '-o', file, objects{:}, link{:}, '-Wl,-Bsymbolic');
  if status ~= 0
    error('build_mex: linking %s failed:\n%s', file, output);
  end
end

function status = run_parallel(commands, jobs)
  % Runs the shell commands, at most JOBS at once; the exit status of each.
  status = -ones(size(commands));
  running = zeros(0, 2);                        % process id, command index
  next = 1;
  while next <= numel(commands) || ~isempty(running)
    while next <= numel(commands) && size(running, 1) < jobs
      running(end + 1, :) = [system(commands{next}, false, 'async'), next];
      next = next + 1;
    end
    [pid, code] = waitpid(-1);
    row = find(running(:, 1) == pid);
    if ~isempty(row)
      status(running(row, 2)) = WEXITSTATUS(code);
      running(row, :) = [];
    end
  end
end

function jobs = job_count()
  jobs = str2double(getenv('JOBS'));
  if ~(jobs >= 1)
    jobs = nproc();
  end
  jobs = floor(jobs);
end

function file = build_matlab(name, sources, libs, root, outdir)
  % The separate-complex API (-R2017b) with 64-bit sizes, as the modules' code expects.
  args = {'-R2017b', '-outdir', outdir, '-output', name, ['-I', root], '-DNDEBUG'};
  if ~ispc
    args = [args, {'CXXFLAGS=$CXXFLAGS -std=c++17', 'LDFLAGS=$LDFLAGS -Wl,-Bsymbolic'}];
  end
  if any(strcmp(libs, 'blas'))
    args = [args, {'-lmwblas'}];
  end
  if any(strcmp(libs, 'threads')) && ~ispc
    args = [args, {'-lpthread'}];
  end
  mex(args{:}, sources{:});
  file = fullfile(outdir, [name, '.', mexext()]);
end

function list = read_source_list(file, root)
  % Struct with one field per key of the list ('velmat.libs' becomes velmat_libs): a cell of
  % absolute paths (patterns expanded, in name order), or of library names.
  list = struct();
  lines = strsplit(fileread(file), sprintf('\n'));
  for k = 1:numel(lines)
    line = strtrim(lines{k});
    if isempty(line) || line(1) == '#'
      continue;
    end
    colon = find(line == ':', 1);
    if isempty(colon)
      error('build_mex: line %d of %s has no "key:".', k, file);
    end
    key = strrep(strtrim(line(1:colon - 1)), '.', '_');
    entries = strsplit(strtrim(line(colon + 1:end)), ' ');
    entries = entries(~cellfun(@isempty, entries));
    if numel(key) > 5 && strcmp(key(end - 4:end), '_libs')
      files = entries;
    else
      files = {};
      for e = 1:numel(entries)
        files = [files, expand(entries{e}, root, file)];
      end
    end
    if isfield(list, key)
      list.(key) = [list.(key), files];
    else
      list.(key) = files;
    end
  end
end

function files = expand(entry, root, list_file)
  path = fullfile(root, entry);
  if any(entry == '*')
    found = dir(path);
    names = sort({found.name});
    files = cell(1, numel(names));
    for k = 1:numel(names)
      files{k} = fullfile(fileparts(path), names{k});
    end
  elseif exist(path, 'file')
    files = {path};
  else
    error('build_mex: %s lists %s, which does not exist.', list_file, entry);
  end
end

function copy_toolbox_files(here, outdir)
  files = [dir(fullfile(here, '*.m')); dir(fullfile(here, 'help', '*.m'))];
  for k = 1:numel(files)
    if ~strcmp(files(k).name, 'build_mex.m')
      copyfile(fullfile(files(k).folder, files(k).name), outdir);
    end
  end
end

function remove_folder(folder)
  % Octave asks before a recursive rmdir unless told not to; MATLAB never asks.
  if ~exist(folder, 'dir')
    return;
  end
  if exist('OCTAVE_VERSION', 'builtin')
    ask = confirm_recursive_rmdir(false);
    rmdir(folder, 's');
    confirm_recursive_rmdir(ask);
  else
    rmdir(folder, 's');
  end
end
