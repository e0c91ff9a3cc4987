% zelgrid from Octave: replies and argument checks, kind choice for each problem, the exported
% matrices with their references, byte orders, generated nodes, coordinates, trace and the
% failures of damaged files.

%!shared folder, mixed, mixed_node, mixed_elt, mixed_edges, mixed_faces
%! folder = tempname();
%! mkdir(folder);
%! mixed = nopo_mesh('coords', [0 0; 1 0; 1 1; 0 1; 2 0; 2 1]);
%! mixed.elements = {nopo_element(4, [2 5 6 3], 'ndsde', 7, 'ining', 1, ...
%!                                'refs', [10 21 22 23 24 31 32 33 34]), ...
%!                   nopo_element(3, [1 2 3], 'ndsde', 5, 'ining', 2, ...
%!                                'refs', [41 42 43 51 52 53]), ...
%!                   nopo_element(3, [1 3 4], 'ndsde', 5, 'ining', 3, 'refs', [61 62 63])};
%! mixed_node = [(1:6)', zeros(6, 2), [61 52 62 63 32 33]', mixed.coords, zeros(6, 1)];
%! mixed_elt = [-1 double('t3p') 0 0 0; 1 2 3 5 0 0 0; 1 3 4 5 0 0 0; ...
%!              -1 double('q4p') 0 0 0; 2 5 6 3 7 0 0];
%! mixed_edges = [0 0 0 0; 41 42 43 0; 0 0 0 0; 0 0 0 0; 21 22 23 24];
%! mixed_faces = [0; 0; 0; 0; 10];

%!function check_error(message, varargin)
%!  try
%!    zelgrid(varargin{:});
%!  catch err
%!    assert(err.message, ['zelgrid: ', message]);
%!    return;
%!  end
%!  error('no error; expected: %s', message);
%!endfunction

%!function msg = import_error(base, problem)
%!  msg = '';
%!  try
%!    zelgrid(base, problem);
%!  catch err
%!    msg = err.message;
%!  end
%!endfunction

%!test
%! assert(zelgrid('x'), '$Revision: 1.10 $  $Date: 2005/07/04 08:29:18 $');
%! assert(zelgrid(17), '$Revision: 1.10 $  $Date: 2005/07/04 08:29:18 $');

%!test
%! base = fullfile(folder, 'tri');
%! m = nopo_mesh('coords', [0 0; 1 0; 0 1]);
%! m.elements = {nopo_element(3, [1 2 3])};
%! nopo_write(base, m);
%! check_error('There should be at least 2 input arguments.', base, '2D', 'v', 4);
%! check_error('First argument <nopofile basename> must be a string.', 1, '2D');
%! check_error('First argument <nopofile basename> must be a row vector.', ['ab'; 'cd'], '2D');
%! check_error([base, '_missing.nopo: No such file.'], [base, '_missing'], 1);
%! check_error('Second argument <problem> must be a string.', base, 1);
%! check_error('Second argument <problem> must be a row vector.', base, ['2D'; '3D']);
%! check_error(['Second argument <problem> should be in {2D, 3D, AXI, FOURIER, ', ...
%!              'INCOMPRESSIBLE, PLAQUE,  COQUE}.'], base, 'coque');
%! check_error('Optional third argument should be a string.', base, '2D', 1);
%! check_error('Optional third argument should be a row vector.', base, '2D', ['v'; 'v']);
%! try
%!   [a, b, c, d, e] = zelgrid(base, '2D');
%!   error('no error');
%! catch err
%!   assert(err.message, 'zelgrid: Too many output arguments.');
%! end

%!test
%! % problem, ncge, nno, ndim, [n1 iset iseq isete isepe isehe], kind
%! cases = {'2D', 3, 3, 2, [0 0 0 0 0 0], 't3p'; '2D', 3, 6, 2, [1 0 0 0 0 0], 't6p';
%!          '2D', 4, 4, 2, [0 0 0 0 0 0], 'q4p'; '2D', 4, 8, 2, [1 0 0 0 0 0], 'q8p';
%!          '3D', 5, 4, 3, [0 0 0 0 0 0], 'tetra4'; '3D', 5, 10, 3, [1 0 0 0 0 0], 'tetra10';
%!          '3D', 6, 6, 3, [0 0 0 0 0 0], 'penta6'; '3D', 6, 15, 3, [1 0 0 0 0 0], 'penta15';
%!          '3D', 7, 8, 3, [0 0 0 0 0 0], 'hexa8'; '3D', 7, 20, 3, [1 0 0 0 0 0], 'hexa20';
%!          'AXI', 3, 3, 2, [0 0 0 0 0 0], 't3a'; 'AXI', 3, 6, 2, [1 0 0 0 0 0], 't6a';
%!          'AXI', 4, 4, 2, [0 0 0 0 0 0], 'q4a'; 'AXI', 4, 8, 2, [1 0 0 0 0 0], 'q8a';
%!          'FOURIER', 4, 9, 2, [1 0 1 0 0 0], 'q9a';
%!          'INCOMPRESSIBLE', 4, 5, 2, [0 0 1 0 0 0], 'q5p';
%!          'PLAQUE', 3, 3, 3, [0 0 0 0 0 0], 'tria3'; 'COQUE', 4, 4, 3, [0 0 0 0 0 0], 'mitc4';
%!          '2D', 2, 2, 2, [0 0 0 0 0 0], ''; '3D', 7, 8, 3, [0 0 0 0 0 1], '';
%!          'FOURIER', 4, 8, 2, [1 0 0 0 0 0], ''; 'COQUE', 3, 3, 3, [0 0 0 0 0 0], ''};
%! base = fullfile(folder, 'kind');
%! for k = 1:rows(cases)
%!   [problem, ncge, nno, ndim, inner, kind] = cases{k, :};
%!   m = nopo_mesh('coords', reshape(mod(0:nno * ndim - 1, 7), nno, ndim));
%!   m.counts = struct('ndim', ndim, 'n1', inner(1), 'iset', inner(2), 'iseq', inner(3), ...
%!                     'isete', inner(4), 'isepe', inner(5), 'isehe', inner(6));
%!   m.elements = {nopo_element(ncge, 1:nno, 'ndsde', 3)};
%!   nopo_write(base, m);
%!   if isempty(kind)
%!     assert(import_error(base, problem), 'zelgrid: Couldn''t guess FEM for element 1');
%!     continue;
%!   end
%!   [node, elt] = zelgrid(base, problem);
%!   width = max(numel(kind), nno) + 3;
%!   assert(size(node), [nno 7]);
%!   assert(elt, [-1, double(kind), zeros(1, width - numel(kind) - 1);
%!                1:nno, 3, zeros(1, width - nno - 1)]);
%! end

%!test
%! for big = [false true]
%!   m = mixed;
%!   m.big_endian = big;
%!   base = fullfile(folder, 'mixed');
%!   nopo_write(base, m);
%!   [node, elt, edges, faces] = zelgrid(base, '2D');
%!   assert(node, mixed_node);
%!   assert(elt, mixed_elt);
%!   assert(edges, mixed_edges);
%!   assert(faces, mixed_faces);
%! end

%!test
%! m = mixed;
%! m.big_endian = true;
%! m.user_arrays = struct('name', {'INTS', 'REAL', 'TEXT', 'DBLE'}, 'address', {1, 2, 3, 4}, ...
%!                        'type', {1, 2, 4, 5}, 'comment', {'a', 'b', 'c', 'd'}, ...
%!                        'data', {[1 2], [1.5 2.5], 'words', [0.25 0.5]}, 'words', {[]});
%! m.geometry = [1 2 3];
%! base = fullfile(folder, 'nop13');
%! nopo_write(base, m);
%! printed = evalc('[node, elt, edges, faces] = zelgrid(base, ''2D'');');
%! assert(strfind(printed, sprintf('Don''t know what to do with table NOP1 : ignored.\n')), 1);
%! assert(! isempty(strfind(printed, 'Don''t know what to do with table NOP3 : ignored.')));
%! assert({node, elt, edges, faces}, {mixed_node, mixed_elt, mixed_edges, mixed_faces});

%!test
%! m = mixed;
%! m.first_record = zeros(1, 10000, 'uint8');
%! base = fullfile(folder, 'w10000');
%! nopo_write(base, m);
%! assert(zelgrid(base, '2D'), mixed_node);
%! m.first_record = zeros(1, 10001, 'uint8');
%! nopo_write(base, m);
%! msg = import_error(base, '2D');
%! assert(strncmp(msg, ['zelgrid: ', base, '.nopo: the file ends'], numel(base) + 29), msg);
%! m.big_endian = true;
%! nopo_write(base, m);
%! assert(zelgrid(base, '2D'), mixed_node);

%!test
%! % Nodes numbered apart from points: vertex nodes take their point, edge nodes the middle
%! % of their edge, with references from the last reference numbers and the edges.
%! m = nopo_mesh('coords', [0 0; 2 0; 0 2; 2 2]);
%! m.counts = struct('ncopnp', 0, 'n1', 1);
%! m.elements = {nopo_element(3, 1:6, 'points', [1 2 3], 'ining', 2, 'refs', [11 12 13 1 2 3]), ...
%!               nopo_element(3, [2 7 3 8 9 5], 'points', [2 4 3], 'ining', 1, ...
%!                            'refs', [20 21 22 23 4 5 6])};
%! base = fullfile(folder, 't6');
%! nopo_write(base, m);
%! [node, elt, edges, faces] = zelgrid(base, '2D');
%! assert(node(:, 4:6), [1 0 0; 4 2 0; 6 0 2; 11 1 0; 23 1 1; 13 0 1; 5 2 2; 21 2 1; 22 1 2]);
%! assert(elt(1, 1:4), [-1 double('t6p')]);
%! assert(edges, [0 0 0; 11 12 13; 21 22 23]);
%! assert(faces, [0; 0; 20]);

%!test
%! m = nopo_mesh('coords', [0 0; 2 0; 2 4; 0 2]);
%! m.counts = struct('ncopnp', 0, 'n1', 1, 'iseq', 1);
%! m.elements = {nopo_element(4, 1:9, 'points', 1:4, 'ining', 1, ...
%!                            'refs', [90 51 52 53 54 1 2 3 4])};
%! base = fullfile(folder, 'q9');
%! nopo_write(base, m);
%! node = zelgrid(base, 'FOURIER');
%! assert(node(:, 4:6), [1 0 0; 2 2 0; 3 2 4; 4 0 2; 51 1 0; 52 2 2; 53 1 3; 54 0 1; 90 1 1.5]);

%!test
%! r = 2; a = 0.5; b = 1.25;
%! f = @(v) double(single(v));
%! % ndim, ntacoo, stored values, x y z
%! cases = {2, 2, [r a], [f(r * cos(a)), f(r * sin(a)), 0];
%!          3, 2, [r a b], [f(r * cos(a)), f(r * sin(a)), b];
%!          3, 3, [r a b], [f(r * sin(a) * cos(b)), f(r * sin(a) * sin(b)), f(r * cos(a))];
%!          2, 3, [r a], [r a 0]};
%! base = fullfile(folder, 'coords');
%! for k = 1:rows(cases)
%!   [ndim, ntacoo, stored, expected] = cases{k, :};
%!   m = nopo_mesh('coords', [stored; ones(2, ndim)]);
%!   m.counts = struct('ndim', ndim, 'ntacoo', ntacoo);
%!   m.elements = {nopo_element(3, [1 2 3])};
%!   nopo_write(base, m);
%!   problems = {'', '2D', 'PLAQUE'};
%!   node = zelgrid(base, problems{ndim});
%!   assert(node(1, 5:7), expected, 0);
%! end

%!test
%! base = fullfile(folder, 'trace');
%! m = nopo_mesh('coords', [0 0; 1 0; 0 1]);
%! m.elements = {nopo_element(3, [1 2 3], 'ining', 3, 'refs', [7 8 9])};
%! nopo_write(base, m);
%! printed = evalc('zelgrid(base, ''2D'', ''v'');');
%! expected = {'Reading nopo-file...', 'Offset de depart = 24', 'typesd = NOPO', 'ntacoo = 1', ...
%!             'sommet 1 : 1.000000 0.000000 ', '      nono = 1 2 3 ', '      ref = 7 8 9 ', ...
%!             'FEM for element 0 : t3p', 'Reading finished.', ...
%!             'Node 0 : 1.000000 0.000000 0.000000 7.000000 0.000000 0.000000 0.000000 ', ...
%!             'Elm 0 : -1.000000 116.000000 51.000000 112.000000 0.000000 0.000000 ', ...
%!             'Exporting finished.'};
%! lines = strsplit(printed, "\n");
%! for k = 1:numel(expected)
%!   assert(any(strcmp(lines, expected{k})), expected{k});
%! end
%! assert(evalc('zelgrid(base, ''2D'', ''quiet'');'), '');

%!test
%! m = nopo_mesh('coords', [0 0; 1 0; 0 1]);
%! m.elements = {nopo_element(3, [1 2 3])};
%! base = fullfile(folder, 'bad');
%! file = [base, '.nopo'];
%! spoil = {@(m) setfield(m, 'typesd', 'NOPA'), [file, ' is not a ''NOPO'' file.'];
%!          @(m) setfield(m, 'elements', {nopo_element(2, [1 2])}), ...
%!          'Couldn''t guess FEM for element 1';
%!          @(m) setfield(m, 'elements', {nopo_element(9, [1 2 3])}), ...
%!          [file, ': element 1 has ncge = 9; geometric kinds run from 1 to 7.'];
%!          @(m) setfield(m, 'elements', {nopo_element(3, [1 2 4])}), ...
%!          [file, ': element 1 lists node 4; node numbers run from 1 to noe = 3.'];
%!          @(m) setfield(m, 'counts', struct('ne', 100000)), ...
%!          [file, ': ne = 100000 does not fit the file'];
%!          @(m) setfield(m, 'elements', {nopo_element(3, [1 2 3 3])}), ...
%!          [file, ': element 1 lists 4 nodes; a t3p element has 3.']};
%! for k = 1:rows(spoil)
%!   nopo_write(base, spoil{k, 1}(m));
%!   msg = import_error(base, '2D');
%!   expected = ['zelgrid: ', spoil{k, 2}];
%!   assert(strncmp(msg, expected, numel(expected)), msg);
%! end

%!test
%! % Every prefix of a file fails with a message naming the file, except those that lack only
%! % the closing length word of the element table, which is never read.
%! m = nopo_mesh('coords', [0 0; 1 0; 0 1], 'geometry', [5 6]);
%! m.counts = struct('ncopnp', 0);
%! m.user_arrays = struct('name', 'A', 'address', 1, 'type', 1, 'comment', '', ...
%!                        'data', [1 2 3], 'words', []);
%! m.elements = {nopo_element(3, [1 2 3], 'points', [1 2 3], 'ining', 3, 'refs', [4 5 6])};
%! bytes = nopo_write('', m);
%! base = fullfile(folder, 'prefix');
%! whole = [];
%! for n = numel(bytes):-1:0
%!   f = fopen([base, '.nopo'], 'w');
%!   fwrite(f, bytes(1:n), 'uint8');
%!   fclose(f);
%!   try
%!     evalc('node = zelgrid(base, ''2D'');');
%!     assert(n >= numel(bytes) - 4, sprintf('prefix of %d bytes read', n));
%!     if isempty(whole)
%!       whole = node;
%!     end
%!     assert(node, whole);
%!   catch err
%!     assert(n < numel(bytes) - 4, err.message);
%!     assert(strncmp(err.message, ['zelgrid: ', base, '.nopo: '], numel(base) + 15), err.message);
%!   end
%! end
%! assert(whole(:, 4)', [4 5 6]);

%!test
%! % Damaged bytes anywhere end in a result or in an error, never in a crash of the session.
%! m = mixed;
%! m.user_arrays = struct('name', 'A', 'address', 1, 'type', 5, 'comment', '', ...
%!                        'data', [1 2], 'words', []);
%! m.geometry = 9;
%! bytes = nopo_write('', m);
%! base = fullfile(folder, 'spoiled');
%! rand('seed', 7);
%! outcomes = [0 0];
%! for trial = 1:300
%!   spoiled = bytes;
%!   at = 1 + floor(rand() * numel(bytes));
%!   spoiled(at) = uint8(floor(rand() * 256));
%!   f = fopen([base, '.nopo'], 'w');
%!   fwrite(f, spoiled, 'uint8');
%!   fclose(f);
%!   try
%!     evalc('[node, elt, edges, faces] = zelgrid(base, ''2D'');');
%!     assert(columns(node), 7);
%!     assert(rows(elt), rows(edges));
%!     outcomes(1) += 1;
%!   catch err
%!     assert(strncmp(err.message, 'zelgrid: ', 9), err.message);
%!     outcomes(2) += 1;
%!   end
%! end
%! assert(all(outcomes > 0));

%!test
%! confirm_recursive_rmdir(false, 'local');
%! rmdir(folder, 's');
