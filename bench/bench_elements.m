% Time per element-matrix call of each solid from Octave (stiffness and mass), as the median
% of batches of calls. Run with the MEX folder on the path, e.g.
%   octave-cli --eval "addpath([pwd '/build/mex']); run('bench/bench_elements.m')"
names = {'tetra4', 'hexa8', 'penta6', 'tetra10', 'hexa20', 'penta15'};
nodes = [4 8 6 10 20 15];
A = [1.1 0.2 -0.1; 0.1 0.9 0.15; -0.05 0.1 1.3];
printf('%-8s %14s %14s\n', 'element', 'stiffness us', 'mass us');
for e = 1:numel(names)
  % The reference element (corners, then the middles of the listed edges) under an affine map.
  switch names{e}
    case {'tetra4', 'tetra10'}
      C = [0 0 0; 1 0 0; 0 1 0; 0 0 1]; E = [1 2; 2 3; 3 1; 1 4; 2 4; 3 4];
    case {'penta6', 'penta15'}
      C = [0 0 0; 1 0 0; 0 1 0; 0 0 1; 1 0 1; 0 1 1];
      E = [1 2; 2 3; 3 1; 1 4; 2 5; 3 6; 4 5; 5 6; 6 4];
    otherwise
      C = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
      E = [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5];
  end
  if nodes(e) > rows(C)
    C = [C; (C(E(:, 1), :) + C(E(:, 2), :)) / 2];
  end
  X = C * A.';
  integ = int32([0 0 3 * nodes(e) 0 0 0 0 2]);
  props = [1 1 200 0.3];
  t = zeros(2, 1);
  for kind = 1:2
    point = int32([0 0 0 0 kind 0 0 0]);
    calls = 2000;
    batch = zeros(16, 1);
    for b = 0:numel(batch)   % batch 0 warms up and is not kept
      tic;
      for k = 1:calls
        v = velmat(names{e}, point, integ, props, X);
      end
      if b > 0
        batch(b) = toc / calls;
      end
    end
    t(kind) = median(batch) * 1e6;
  end
  printf('%-8s %14.2f %14.2f\n', names{e}, t(1), t(2));
end
