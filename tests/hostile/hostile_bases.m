function bases = hostile_bases(folder)
  % HOSTILE_BASES  One valid call of every command of the four modules (module, arguments with
  % the command name first, number of outputs), from which the hostile calls are made. A
  % command added to a module gets a row here. zelgrid's files (a mesh, a folder, a named pipe,
  % a file of junk) are made in `folder`.
  X = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
  T = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
  integ = int32([0 0 24 0 0 0 0 2]);
  props = [1 1 200 0.3];
  K = sparse([1 2 1 2 3 4], [1 1 2 2 3 4], ones(1, 6), 4, 4);
  table = [0 10; 1 20; 2 40];
  out = struct('cur', [0 0], 'data', [0.1; 0.2; 0.3], 'OutInd', int32([1 2]), 'def', zeros(2, 3));
  last = [1 2 3; 4 5 6];
  square = [0 0; 1 0; 1 1; 0 1];
  q8 = [square; 0.5 0; 1 0.5; 0.5 1; 0 0.5];
  tri = [0 0; 1 0.1; 0.2 1];
  dkt = int32([0 0 9 0 0 0 0 0]);
  plate = [7800 0.01 2.1e11 0.3 0.01];
  quad = [0 0 0; 1 0.1 0.05; 1.1 1 0; 0 0.9 0];
  shell = [7800 1 2.1e11 0.3 0.01 0.01 0.012 0.01];
  shape = velmat('mitcinit');
  directors = repmat([0; 0; 1], 4, 1);
  [EC, plane_props] = eltconst_plane();
  plane_node = [(1:4)' zeros(4, 3) [-2 -2; 2 -2; 2 2; -2 2] zeros(4, 1)];
  A6 = magic(6) + magic(6)' + 40 * eye(6);
  law_ec = law_eltconst('hexa8');
  [solid_ec, solid_props] = eltconst_solid('hexa8', 200, 0.3, 1);
  velmat('buildndn', int32(3), solid_ec, X);
  D6 = blkdiag(solid_props(3) * ones(3) + 2 * solid_props(4) * eye(3), solid_props(4) * eye(3));
  mesh = fullfile(folder, 'mesh');
  m = nopo_mesh('coords', [0 0; 1 0; 1 1; 0 1]);
  m.elements = {nopo_element(4, [1 2 3 4]), nopo_element(3, [1 2 3])};
  nopo_write(mesh, m);
  mkdir(fullfile(folder, 'dir.nopo'));
  system(sprintf('mkfifo %s', fullfile(folder, 'pipe.nopo')));
  junk = fopen(fullfile(folder, 'junk.nopo'), 'w');
  fwrite(junk, uint8(0:255));
  fclose(junk);

  calls = {
    'velmat', {}, 1
    'velmat', {'cvs'}, 1
    'velmat', {'hexa8', int32([0 0 0 0 1 0 0 0]), integ, props, X}, 1
    'velmat', {'hexa8', int32([0 0 0 0 0 0 0 0]), integ, props, X}, 2
    'velmat', {'hexa8', int32([300 0 0 0 4 0 0 0]), integ, [props 2], X}, 1
    'velmat', {'hexa8', int32([0 0 0 0 100 0 0 0 1 0 0 0 0 0 0 0 1 0 0 0]), integ, props, X, ones(96, 1), ones(24, 1)}, 1
    'velmat', {'hexa8', int32([48 0 0 0 200 0 0 0]), integ, props, X, [], (1:24)' / 100}, 1
    'velmat', {'tetra4', int32([0 0 0 0 1 0 0 0]), int32([0 0 12 0 0 0 0 2]), props, T}, 1
    'velmat', {'hexa20', int32([0 0 0 0 2 0 0 0]), int32([0 0 60 0 0 0 0 2]), props, [X; X(1:8, :) + 0.5; X(1:4, :) / 2]}, 1
    'velmat', {'Hexa8', int32([0 0 0 0 1 0 0 0]), integ, props, X}, 1
    'velmat', {'dktp', int32([0 0 0 0 0 0 0 0]), dkt, plate, tri}, 2
    'velmat', {'dktp', int32([0 0 0 0 100 0 0 0]), dkt, plate, tri, 0, [1 2 3]}, 1
    'velmat', {'dktp', int32([3 0 0 0 200 0 0 0]), dkt, plate, tri, 0, (1:9) / 10}, 1
    'velmat', {'mitc4', int32([0 0 0 0 1 0 0 0]), int32([0 0 24 0 0 0 0 0 0 6]), shell, quad, 0, 0, shape, directors}, 1
    'velmat', {'mitc4', int32([0 0 0 0 100 0 0 0]), int32([0 0 20 0 0 0 0 0 0 5]), shell, quad, 0, repmat([0 0 -9.81 0.1 0.2], 1, 4), shape, directors}, 1
    'velmat', {'mitcinit'}, 1
    'velmat', {'q4p', int32([0 0 0 0 1 0 0 0]), int32([0 0 8 0 0 0 1 2]), [1 1 1 0.3], square}, 1
    'velmat', {'t3p', int32([0 0 0 0 0 0 0 0]), int32([0 0 6 0 0 0 1 1]), [1 1 1 0.3], square(1:3, :)}, 2
    'velmat', {'q8p', int32([0 0 0 0 100 0 0 0 0 0 0 0 0 0 0 0]), int32([0 0 16 0 0 0 1 1]), [1 1 1 0.3], q8, zeros(36, 1), repmat([0; -1], 8, 1)}, 1
    'velmat', {'q4p', int32([3 0 0 0 200 0 0 0]), int32([0 0 8 0 0 0 1 1]), [1 1 1 0.3], square, zeros(7, 1), (1:8)' / 10}, 1
    'velmat', {'princstress', [1 2 0; 2 3 0; 0 0 1]}, 1
    'velmat', {'buildndn', int32(2), EC, [-2 -2; 2 -2; 2 2; -2 2]}, 0
    'velmat', {'matrixintegration', 1, int32((1:4)'), plane_node, int32([0 0 0 2 0 0 0]'), int32([0 0 8]'), plane_props, [], int32([]), [], EC}, 2
    'velmat', {'condense', 4, A6, hilb(6) + eye(6)}, 2
    'velmat', {'StressObserve', law_ec, int32([0 8 0 0 6; 5 0 1 2 6]), [7 1 0], X, int32([0 0 0 3 1 0 1]')}, 1
    'velmat', {'k<-k+a*x*y', ones(5, 4), (1:6)', [2; -1; 0.5], 3, int32([6 1 0 5 2 3 2 1])}, 0
    'velmat', {'k<-k+a*x*y', zeros(2), [1; 2; 10; 20], [1; 0; 0; 1], [1 0; 0 3], int32([0 0 0 2 2 2 1 1])}, 0
    'velmat', {'Mecha3DInteg', zeros(24), eye(3), D6, zeros(3), solid_ec.w(:, 4), solid_ec.jdet, solid_ec.NDN, int32([8 24 8 2])}, 0
    'velmat', {'xkx_trans', [0 1 0; -1 0 0; 0 0 1], reshape(1:36, 6, 6)}, 1
    'velmat', {'asmsparse', K, int32([2 1 0 0 1]), [1 2 3], int32([1 2; 2 3])}, 0
    'velmat', {'asmsparse', K, int32([2 0 0 0 1]), [1 2; 3 4], int32([1 3; 2 4])}, 0
    'velmat', {'asmsparse', K, int32([2 0 1 0 1]), sparse([1 2; 3 4])}, 0
    'velmat', {'initmissing', 1, 10}, 0
    'velmat', {'getmissing'}, 1
    'velmat', {'fillvalue', K, 2.5}, 0
    'velmat', {'asm_full', zeros(5, 1), int32([0 4 -1]), [1 2 3]}, 0
    'velmat', {'insertval', zeros(5, 1), 1, [1 2 3], 0, 3}, 0
    'velmat', {'meshGraph', 4, 1, 3, int32(0), int32(2), int32(3), int32([0 1 2 1 2 3])}, 1
    'velmat', {'dofGraph', sparse(ones(3)), 6, int32([2 2 2]), int32([0 2 4]), int32(0:5)}, 1
    'trivex', {}, 1
    'trivex', {'ismex'}, 1
    'trivex', {'cvs'}, 1
    'trivex', {'subscvs'}, 1
    'trivex', {'epsl', 1e-6}, 0
    'trivex', {'diag'}, 1
    'trivex', {'profile', sparse([1 1 0; 1 1 1; 0 1 1])}, 1
    'trivex', {'spind', sparse([1 2 0; 3 4 0; 0 0 5]), [2 1]}, 1
    'trivex', {'spind', sparse([1 2 0; 3 4 0; 0 0 5]), [3 1 2]}, 1
    'trivex', {'xkx', [0 1 0; -1 0 0; 0 0 1], reshape(1:36, 6, 6), [1 2; 0 1; 0 0], 0}, 1
    'trivex', {'mind', [1; 2; 3], [1; 2; 4], 2}, 1
    'trivex', {'mind', [1; 2; 3], [1; 2; 4], 2, [1 2 1; 3 3 0]}, 1
    'trivex', {'mindsym', [1; 4; 3], [1; 2; 5], 2}, 1
    'trivex', {'mind', [1 1; 4 2; 0 0], int32(2), 2}, 1
    'trivex', {'sp2st', sparse([1 0; 2 3])}, 1
    'trivex', {'insertinkie', [4 -1; -1 4], int32([0 1]), zeros(10, 2), int32(0), 3}, 0
    'trivex', {'insertinkie', sparse([4 -1; -1 4]), int32([2 -1]), zeros(10, 2), int32(3), 3}, 0
    'trivex', {'basis', [2 0 0]', [1 1 0]'}, 1
    'trivex', {'basis', [0 0 0; 1 0 0; 1 1 0; 0 1 0]'}, 3
    'trivex', {'basiselt', [0 1 1 0; 0 0 1 1; 0 0 0 0], int32([1; 2; 3; 4])}, 1
    'trivex', {'setinput', zeros(3), [1 2; 3 4], int32([1; 3]), int32([2 3]), '+'}, 0
    'trivex', {'setinput', {1, 2}, 5, 2}, 0
    'trivex', {'addcol', speye(2), 1}, 1
    'stepra', {}, 1
    'stepra', {'cvs'}, 1
    'stepra', {'lininterp', table, [0.5 1.5 3], [0 0 0]}, 1
    'stepra', {'lininterp', table, 1.5, [2 0 0]}, 0
    'stepra', {'storelaststep', last, [7 8], [7 8], [9 9]}, 0
    'stepra', {'newmarkinterp', out, 0.25, [], last, [0; 0], 0.15, 0.25}, 0
    'zelgrid', {'x'}, 1
    'zelgrid', {mesh, '2D'}, 4
    'zelgrid', {mesh, '2D', 'v'}, 2
    'zelgrid', {fullfile(folder, 'dir'), '2D'}, 1
    'zelgrid', {fullfile(folder, 'pipe'), '3D'}, 1
    'zelgrid', {fullfile(folder, 'junk'), 'COQUE'}, 1
  };
  bases = cell(1, rows(calls));
  for k = 1:rows(calls)
    bases{k} = struct('fn', calls{k, 1}, 'args', {calls{k, 2}}, 'nout', calls{k, 3});
  end
end
