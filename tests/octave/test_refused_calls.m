% Refused calls across the four modules: each row is a call that must fail with its message and
% leave every array the command writes in place exactly as it was before the call. Arguments of
% another class than the one a command reads are refused naming the class, complex in-place
% targets among them (the host would hand the module a converted copy).

%!function r = row (label, message, nout, inplace, fn, varargin)
%!  % One refused call: fn(varargin{:}) with nout outputs must fail with an error matching
%!  % `message` and leave its arguments at positions `inplace` unchanged (positions of the call:
%!  % 1 is the command name, or the first argument of an element call or of zelgrid).
%!  r = struct ('label', label, 'message', message, 'nout', nout, 'inplace', inplace, ...
%!              'fn', fn, 'args', {varargin});
%!endfunction

%!function check_refused (rows)
%!  for k = 1:numel (rows)
%!    r = rows{k};
%!    args = r.args;
%!    before = cellfun (@deep_copy, args(r.inplace), 'UniformOutput', false);
%!    message = '';
%!    try
%!      out = cell (1, r.nout);
%!      if r.nout == 0
%!        feval (r.fn, args{:});
%!      else
%!        [out{:}] = feval (r.fn, args{:});
%!      end
%!    catch err
%!      message = err.message;
%!    end
%!    if isempty (message)
%!      error ('%s: the call was not refused', r.label);
%!    end
%!    if isempty (regexp (message, r.message, 'once'))
%!      error ('%s: refused with "%s"; expected "%s"', r.label, message, r.message);
%!    end
%!    for t = 1:numel (r.inplace)
%!      if ! isequaln (args{r.inplace(t)}, before{t}) || ! strcmp (class (args{r.inplace(t)}), class (before{t}))
%!        error ('%s: argument %d changed although the call was refused', r.label, r.inplace(t));
%!      end
%!    end
%!  end
%!endfunction

%!test
%! % velmat: the in-place assembly targets
%! K = sparse ([1 2 1], [1 1 2], [1 1 1], 4, 4);   % entry (2,2) absent
%! rows = {
%!   row('asmsparse, missing entry found last', 'Non-existent matrix item!', 0, 2, ...
%!       @velmat, 'asmsparse', K, int32 ([2 0 0 0 1]), [1 2; 3 4], int32 ([1 3; 2 4]))
%!   row('asmsparse, sparse element, missing entry', 'Non-existent matrix item!', 0, 2, ...
%!       @velmat, 'asmsparse', K, int32 ([2 0 0 0 1]), sparse ([1 2; 3 4]))
%!   row('asmsparse, dof beyond the rows of K', 'dof 1 of the element is 3; it must be -1 or a row and a column of K \(0 .. 1; K is 2 by 4\)', 0, 2, ...
%!       @velmat, 'asmsparse', sparse ([1 0 0 1; 0 1 0 1]), int32 ([2 0 0 0 3]), [1 2; 3 4], int32 ([1 3; 2 4]))
%!   row('asm_full, position outside', 'asm_full: position 2 is 5', 0, 2, ...
%!       @velmat, 'asm_full', zeros (5, 1), int32 ([0 5]), [1 2])
%!   row('dofGraph, a DOF twice in one column', 'dofGraph: column 1 would list DOF 0 twice', 1, [], ...
%!       @velmat, 'dofGraph', sparse ([2 1 2], [2 3 3], 1, 3, 3), 2, int32 ([1 1 1]), int32 ([0 1 2]), int32 ([0 0 1]))
%!   row('insertval, result too small', 'insert\(\): result vector too small!', 0, 2, ...
%!       @velmat, 'insertval', zeros (1, 3), 1, 1:3, 0, 3)
%! };
%! check_refused (rows);

%!test
%! % velmat: the element call writes point and integ only once it is accepted
%! X = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
%! p = int32 ([0 0 0 0 1 0 0 0]); q = int32 ([0 0 24 0 -1 0 0 2]); props = [1 1 200 0.3];
%! kind = @(k) int32 ([0 0 0 0 k 0 0 0]);
%! rows = {
%!   row('call kind 3', 'Not supported call type', 1, [2 3], @velmat, 'hexa8', kind (3), q, props, X)
%!   row('both matrices, unknown name', 'Error computing matrix : not implemented', 2, [2 3], ...
%!       @velmat, 'Hexa8', kind (0), q, props, X)
%!   row('load, unknown name', 'Error computing RHS : not implemented', 1, [2 3], ...
%!       @velmat, 'Hexa8', kind (100), q, props, X)
%!   row('name passed as int8', 'Error computing matrix : not implemented', 1, [2 3], ...
%!       @velmat, int8 ('hexa8'), p, q, props, X)
%!   row('name passed as a cell', 'Error computing matrix : not implemented', 1, [2 3], ...
%!       @velmat, {'hexa8'}, p, q, props, X)
%!   row('stresses without displacements', 'hexa8 stresses \(displacements\) reads input 7, but the call has 5 inputs', 1, [2 3], ...
%!       @velmat, 'hexa8', int32 ([48 0 0 0 200 0 0 0]), q, props, X)
%!   row('load without volume forces', 'hexa8 load \(nodal volume forces\) reads input 7, but the call has 6 inputs', 1, [2 3], ...
%!       @velmat, 'hexa8', [kind(100), zeros(1, 12, 'int32')], q, props, X, zeros (96, 1))
%!   row('plate load without pressures', 'dktp load \(nodal pressures\) reads input 7, but the call has 5 inputs', 1, [2 3], ...
%!       @velmat, 'dktp', kind (100), int32 ([0 0 9 0 -1 0 0 0]), [1 1 200 0.3 0.1], [0 0; 1 0; 0 1])
%!   row('plane load without edge data', 'q4p load \(edge tractions, pressures and temperatures\) reads input 6, but the call has 5 inputs', 1, [2 3], ...
%!       @velmat, 'q4p', [kind(100), zeros(1, 8, 'int32')], int32 ([0 0 8 0 -1 0 1 1]), [1 1 1 0.3], [0 0; 1 0; 1 1; 0 1])
%!   row('coords too short', 'hexa8 needs coords with one row per node', 1, [2 3], ...
%!       @velmat, 'hexa8', p, q, props, X(1:7, :))
%! };
%! check_refused (rows);

%!test
%! % velmat: arguments of another class, read as raw bytes they would give wrong numbers
%! X = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
%! p = int32 ([0 0 0 0 1 0 0 0]); q = int32 ([0 0 24 0 -1 0 0 2]); props = [1 1 200 0.3];
%! K = sparse ([1 2 1 2], [1 1 2 2], 1, 4, 4);
%! rows = {
%!   row('sparse props', 'props must be a real full double array; it is sparse double', 1, [2 3], ...
%!       @velmat, 'hexa8', p, q, sparse ([1 0 200 0.3 0.25]), X)
%!   row('int64 coords', 'coords must be a real full double array; it is int64', 1, [2 3], ...
%!       @velmat, 'hexa8', p, q, props, int64 (X))
%!   row('complex coords', 'coords must be a real full double array; it is complex double', 1, [2 3], ...
%!       @velmat, 'hexa8', p, q, props, X + 1i)
%!   row('single displacements', 'input 7 must be a real full double array; it is single', 1, [2 3], ...
%!       @velmat, 'hexa8', int32 ([48 0 0 0 200 0 0 0]), q, props, X, [], single (zeros (24, 1)))
%!   row('double positions', 'asm_full: the positions must be int32; it is double', 0, 2, ...
%!       @velmat, 'asm_full', zeros (1, 3), [0 1], [10 20])
%!   row('double descriptor', 'asmsparse: input 3 \(the assembly descriptor\) must be int32; it is double', 0, 2, ...
%!       @velmat, 'asmsparse', K, [2 1 0 0 1], [1 2 3], int32 ([1 2; 2 3]))
%!   row('int8 position map', 'asmsparse: input 5 \(the position map\) must be int32; it is int8', 0, 2, ...
%!       @velmat, 'asmsparse', K, int32 ([2 1 0 0 1]), [1 2 3], int8 ([1 2; 2 3]))
%!   row('double connectivity', 'meshGraph: the connectivity must be int32; it is double', 1, [], ...
%!       @velmat, 'meshGraph', 2, 1, 2, int32 (0), int32 (1), int32 (2), [0 1])
%!   row('logical slot counts', 'dofGraph: number of DOF slots of each node must be int32; it is logical', 1, [], ...
%!       @velmat, 'dofGraph', sparse (ones (2)), 2, true (2, 1), int32 ([0 1]), int32 ([0 1]))
%! };
%! check_refused (rows);

%!test
%! % complex in-place targets: the host would hand the module a copy, and the write be lost
%! K = sparse ([1 2 1 2], [1 1 2 2], 1, 4, 4);
%! out = struct ('cur', [0 0], 'data', [0.1; 0.2; 0.3], 'OutInd', int32 ([1 2]), 'def', zeros (2, 3));
%! last = [1 2 3; 4 5 6];
%! rows = {
%!   row('asmsparse into complex K', 'asmsparse: input 2 \(K\) must be a real sparse double matrix; it is complex sparse double', 0, 2, ...
%!       @velmat, 'asmsparse', K * (1 + 1i), int32 ([2 1 0 0 1]), [1 2 3], int32 ([1 2; 2 3]))
%!   row('fillvalue of a complex array', 'fillvalue: the target must be a real double array; it is complex double', 0, 2, ...
%!       @velmat, 'fillvalue', [1 2] + 1i, 3)
%!   row('asm_full into a complex array', 'asm_full: the target must be a real double array; it is complex double', 0, 2, ...
%!       @velmat, 'asm_full', [1 2] + 1i, int32 (0), 5)
%!   row('insertval into a complex vector', 'insertval: the result must be a real full double array; it is complex double', 0, 2, ...
%!       @velmat, 'insertval', [1 2 3] + 1i, 0, [7 8], 0, 2)
%!   row('lininterp, complex state', 'lininterp: the search state must be a real full double array; it is complex double', 1, 4, ...
%!       @stepra, 'lininterp', [0 10; 1 20], 0.5, [0 0 0] + 1i)
%!   row('storelaststep, complex array', 'storelaststep: the last-step array must be a real full double array; it is complex double', 0, 2, ...
%!       @stepra, 'storelaststep', last + 1i, [7 8], [7 8], [9 9])
%!   row('newmarkinterp, complex def', 'newmarkinterp: def must be a real full double array; it is complex double', 0, 2, ...
%!       @stepra, 'newmarkinterp', setfield (out, 'def', complex (zeros (2, 3), 1)), 0.25, [], last, [0; 0], 0.15, 0.25)
%! };
%! check_refused (rows);

%!test
%! % trivex: the index/value buffer and its count, and the target of setinput
%! Kie = zeros (10, 2); NW = int32 (2); ke = [4 -1; -1 4]; A = zeros (3);
%! rows = {
%!   row('insertinkie, dof beyond N', 'insertinkie: ind entry 2 is 5', 0, [4 5], ...
%!       @trivex, 'insertinkie', ke, int32 ([0 5]), Kie, NW, 3)
%!   row('insertinkie, double count', 'insertinkie: NW \(input 5\) must be int32; it is double', 0, [4 5], ...
%!       @trivex, 'insertinkie', ke, int32 ([0 1]), Kie, 2, 3)
%!   row('insertinkie, complex buffer', 'insertinkie: Kie \(input 4\) must be a real full double array; it is complex double', 0, [4 5], ...
%!       @trivex, 'insertinkie', ke, int32 ([0 1]), Kie + 1i, NW, 3)
%!   row('setinput, row beyond A', 'Wrong indices', 0, 2, ...
%!       @trivex, 'setinput', A, [1 2; 3 4], int32 ([1; 4]), int32 ([2 3]))
%!   row('setinput, double rows', 'setinput: ri must be int32; it is double', 0, 2, ...
%!       @trivex, 'setinput', A, [1 2; 3 4], [1; 3], int32 ([2 3]))
%!   row('setinput, complex target', 'setinput: A \(input 2\) must be a real full double array; it is complex double', 0, 2, ...
%!       @trivex, 'setinput', A + 1i, [1 2; 3 4], int32 ([1; 3]), int32 ([2 3]))
%! };
%! check_refused (rows);

%!test
%! % stepra: the search state, the last-step array and the output structure
%! table = [0 10; 1 20; 2 40];
%! out = struct ('cur', [0 0], 'data', [0.1; 0.2; 0.3], 'OutInd', int32 ([1 2]), 'def', zeros (2, 3));
%! last = [1 2 3; 4 5 6];
%! rows = {
%!   row('lininterp, decreasing table', 'rows 1 and 2 of the table read 2 and 1', 1, 4, ...
%!       @stepra, 'lininterp', [2 0; 1 10; 0 0], [0.5 1.5], [0 0 0])
%!   row('lininterp, NaN query', 'query abscissa 2 is NaN', 1, 4, ...
%!       @stepra, 'lininterp', table, [0.5 NaN], [0 0 0])
%!   row('lininterp, unordered pair passed late', 'rows 3 and 4 of the table read 2 and 1.5', 1, 4, ...
%!       @stepra, 'lininterp', [table; 1.5 0], [0.5 1.5 3], [0 7 8])
%!   row('lininterp, short state', 'search state needs 3 entries', 1, 4, ...
%!       @stepra, 'lininterp', table, 1, [1 2])
%!   row('storelaststep, short column', 'storelaststep: a has 1 entries', 0, 2, ...
%!       @stepra, 'storelaststep', last, [7 8], [7 8], 9)
%!   row('newmarkinterp, dof beyond last', 'OutInd\(2\) = 3 is outside 1..2', 0, 2, ...
%!       @stepra, 'newmarkinterp', setfield (out, 'OutInd', int32 ([1 3])), 0.25, [], [last, last(:, 1)], [0; 0], 0.15, 0.25)
%!   row('newmarkinterp, short def', 'def has 4 entries', 0, 2, ...
%!       @stepra, 'newmarkinterp', setfield (out, 'def', zeros (2, 2)), 0.25, [], [last, last(:, 1)], [0; 0], 0.15, 0.25)
%! };
%! check_refused (rows);

%!test
%! % zelgrid: what the name reaches is examined before it is opened, and the name is whole
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   base = fullfile (folder, 'm');
%!   mkdir ([base, '_dir.nopo']);
%!   assert (system (sprintf ('mkfifo %s_pipe.nopo', base)), 0);
%!   assert (system (sprintf ('ln -s /dev/null %s_dev.nopo', base)), 0);
%!   m = nopo_mesh ('coords', [0 0; 1 0; 0 1]);
%!   m.elements = {nopo_element(3, [1 2 3])};
%!   nopo_write (base, m);
%!   regular = ' is a %s, not a mesh file; zelgrid reads regular files only.';
%!   rows = {
%!     row('folder', regexptranslate ('escape', [base, '_dir.nopo', sprintf(regular, 'folder')]), ...
%!         4, [], @zelgrid, [base, '_dir'], '2D')
%!     row('named pipe', regexptranslate ('escape', [base, '_pipe.nopo', sprintf(regular, 'named pipe')]), ...
%!         4, [], @zelgrid, [base, '_pipe'], '2D')
%!     row('device', regexptranslate ('escape', [base, '_dev.nopo', sprintf(regular, 'device')]), ...
%!         4, [], @zelgrid, [base, '_dev'], '2D')
%!     row('NUL in the name', 'First argument <nopofile basename> must not contain a NUL character.', ...
%!         1, [], @zelgrid, [base, char(0), 'x'], '2D')
%!     row('NUL in the problem', 'Second argument <problem> must not contain a NUL character.', ...
%!         1, [], @zelgrid, base, ['2D', char(0), 'x'])
%!   };
%!   check_refused (rows);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, 'local');
%!   rmdir (folder, 's');
%! end_unwind_protect
