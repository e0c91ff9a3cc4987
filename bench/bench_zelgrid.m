% Time to import a NOPO file of one million 8-node bricks (a 100 x 100 x 100 grid, nodes equal
% to points) from Octave, with the file in the page cache. Run from the repository root with
% the built MEX folder on the path, or with build/mex present:
%   octave-cli --eval "run('bench/bench_zelgrid.m')"
here = fileparts(mfilename('fullpath'));
addpath(fullfile(here, '..', 'toolbox'));
if exist('zelgrid') ~= 3
  addpath(fullfile(here, '..', 'build', 'mex'));
end

n = 100;
[i, j, k] = ndgrid(0:n - 1, 0:n - 1, 0:n - 1);
id = @(i, j, k) (k * (n + 1) + j) * (n + 1) + i + 1;
nodes = [id(i(:), j(:), k(:)), id(i(:) + 1, j(:), k(:)), id(i(:) + 1, j(:) + 1, k(:)), ...
         id(i(:), j(:) + 1, k(:)), id(i(:), j(:), k(:) + 1), id(i(:) + 1, j(:), k(:) + 1), ...
         id(i(:) + 1, j(:) + 1, k(:) + 1), id(i(:), j(:) + 1, k(:) + 1)];
ne = rows(nodes);
words = [repmat([7 0 1 8], ne, 1), nodes]';
[x, y, z] = ndgrid(0:n, 0:n, 0:n);
mesh = nopo_mesh('coords', [x(:), y(:), z(:)], 'nop5', words(:)');
mesh.counts = struct('ndim', 3, 'ne', ne, 'nhex', ne);
base = [tempname(), '_bench_zelgrid'];
bytes = nopo_write(base, mesh);
clear nodes words x y z i j k mesh

[node, elt] = zelgrid(base, '3D'); % brings the file into the page cache
printf('Node %d x %d, Elt %d x %d\n', rows(node), columns(node), rows(elt), columns(elt));
clear node elt
% Octave copies every output when the call returns, so the two reference matrices (144 MB of
% doubles here) weigh on the four-output form; the two-output form is timed as well.
megabytes = numel(bytes) / 1e6;
for outputs = [4 2]
  times = zeros(1, 5);
  for run = 1:numel(times)
    result = cell(1, outputs);
    tic;
    [result{:}] = zelgrid(base, '3D');
    times(run) = toc;
    clear result
  end
  printf(['zelgrid import of %d hexa8 elements from Octave, %d outputs: file %.1f MB, ', ...
          'best %.3f s, median %.3f s, %.0f MB/s (best)\n'], ne, outputs, megabytes, ...
         min(times), median(times), megabytes / min(times));
end
delete([base, '.nopo']);
