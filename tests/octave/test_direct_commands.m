% The direct integration commands from Octave: the observation matrix of "StressObserve", the
% outer products of "k<-k+a*x*y" and the point tangent of "Mecha3DInteg", their in-place
% effects and their messages.

%!test
%! % a last term on component 5 gives six rows per point, whatever the other rows hold; a term
%! % (0, Nw, 0, 0, Nc) with constant 1 observes dN_a/dx at each point
%! EC = law_eltconst('hexa8');
%! X = solid_geometry('hexa8', 0.05);
%! terms = int32([0 8 0 0 6; 5 0 1 2 6]);
%! O = velmat('StressObserve', EC, terms, [7 1 0], X, int32([0 0 0 3 1 0 1]'));
%! assert(size(O), [48 24]);
%! R = EC; velmat('buildndn', int32(3), R, X);
%! dNdx = R.NDN(:, 9:16);                    % node by point
%! assert(O(1:6:end, 1:3:end), dNdx.', 1e-14);
%! assert(O(6:6:end, 3:3:end), zeros(8, 8)); % constant 0 (entry 1 + point(7))
%! assert(nnz(O), 64);
%! % the caller's NDN and jdet now hold the element's values
%! assert(EC.NDN, R.NDN);
%! assert(EC.jdet, R.jdet);

%!test
%! % NDN mode 2 on the square [-2, 2]^2 of a bilinear element on [-1, 1]^2: d/dx = d/dr / 2
%! EC = eltconst_plane();
%! X = 2 * [-1 -1; 1 -1; 1 1; -1 1];
%! O = velmat('StressObserve', EC, int32([0 4 0 0 2; 1 8 0 1 2]), 1, X, int32([0 0 0 2 1 0 0]'));
%! assert(size(O), [8 8]);
%! assert(O(1:2:end, 1:2:end), EC.Nr / 2, 1e-15);
%! assert(O(2:2:end, 2:2:end), EC.Ns / 2, 1e-15);
%! assert(EC.jdet, 4 * ones(4, 1), 1e-14);

%!error <6 input arguments needed.>
%! velmat('StressObserve', law_eltconst('hexa8'), int32([0 8 0 0 1]), 1, zeros(8, 3));

%!error <point must be int32>
%! velmat('StressObserve', law_eltconst('hexa8'), int32([0 8 0 0 1]), 1, zeros(8, 3), [0 0 0 3 1 0 0]');

%!error <Unknown element type : 2D or 3D\?>
%! velmat('StressObserve', law_eltconst('hexa8'), int32([0 8 0 0 1]), 1, zeros(8, 3), int32([0 0 0 23 1 0 0]'));

%!test
%! % a refused observation leaves the structure as it was: a coordinate matrix of 9 rows
%! EC = law_eltconst('hexa8'); EC.NDN(:) = 3;
%! try
%!   velmat('StressObserve', EC, int32([0 8 0 0 1]), 1, zeros(9, 3), int32([0 0 0 3 1 0 0]'));
%!   error('not refused');
%! catch err
%!   assert(strfind(err.message, 'coordinates are 9-by-3'));
%! end
%! assert(all(EC.NDN(:) == 3));

%!test
%! % one coefficient: A(block) += a x y'; a = 0 leaves A as it was
%! A = ones(5, 4); B = A;                    % B shares A's data until one of them changes
%! x = (1:6)'; y = [2; -1; 0.5];
%! velmat('k<-k+a*x*y', A, x, y, 3, int32([6 1 0 5 2 3 2 1]));
%! E = ones(5, 4); E(2:3, 2:4) += 3 * x([2 4]) * y';
%! assert(A, E);
%! assert(B, E);                             % the change reaches every variable sharing it
%! velmat('k<-k+a*x*y', A, x, y, 0, int32([6 1 0 5 2 3 2 1]));
%! assert(A, E);

%!test
%! % a 2 x 2 coefficient array with zeros: value k pairs x block floor(k/2) with y block mod(k,2)
%! A = zeros(2); x = [1; 2; 10; 20]; y = [1; 0; 0; 1];
%! velmat('k<-k+a*x*y', A, x, y, [1 0; 0 3], int32([0 0 0 2 2 2 1 1]));
%! assert(A, [1 30; 2 60]);

%!test
%! % a block that would reach past the target is refused and the target is untouched
%! A = zeros(3, 2);
%! try
%!   velmat('k<-k+a*x*y', A, [1; 2], [1; 1], 1, int32([2 0 0 3 2 2 1 1]));
%!   error('not refused');
%! catch err
%!   assert(strfind(err.message, 'reaches entry 6'));
%! end
%! assert(A, zeros(3, 2));

%!test
%! % F = I, S = 0 at every point adds up to the linear stiffness of the rule-driven strategy
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! X = solid_geometry('hexa8', 0.05);
%! Krule = integration_single(EC, X, props, 1);
%! velmat('buildndn', int32(3), EC, X);
%! la = props(3); mu = props(4);
%! D = blkdiag(la * ones(3) + 2 * mu * eye(3), mu * eye(3));
%! K = zeros(24); L = zeros(24);            % separate data: the commands write in place
%! for ip = 0:7
%!   velmat('Mecha3DInteg', K, eye(3), D, zeros(3), EC.w(:, 4), EC.jdet, EC.NDN, int32([8 24 8 ip]));
%!   velmat('Mecha3DInteg', L, eye(3), D, zeros(3), EC.w, EC.jdet, EC.NDN, int32([8 24 8 ip]));
%! end
%! assert(K, Krule, 1e-12 * max(abs(Krule(:))));
%! assert(L, K);

%!test
%! % a point index outside the rule is refused before K is touched
%! EC = law_eltconst('hexa8');
%! K = zeros(24);
%! try
%!   velmat('Mecha3DInteg', K, eye(3), eye(6), zeros(3), EC.w, EC.jdet, EC.NDN, int32([8 24 8 8]));
%!   error('not refused');
%! catch err
%!   assert(strfind(err.message, 'the point is 8'));
%! end
%! assert(K, zeros(24));

%!test
%! % an observation matrix too large for memory is refused before NDN and jdet are computed
%! EC = law_eltconst('hexa8'); EC.NDN(:) = 3; EC.jdet(:) = 5;
%! X = solid_geometry('hexa8', 0.05);
%! huge = int32([intmax('int32') - 1, 8, 0, 0, 0]);   % Nc = 2^31 - 1 components per point
%! try
%!   velmat('StressObserve', EC, huge, 1, X, int32([0 0 0 3 1 0 0]'));
%!   error('not refused');
%! catch err
%!   assert(isempty(strfind(err.message, 'not refused')));
%! end
%! assert(all(EC.NDN(:) == 3));
%! assert(all(EC.jdet == 5));

%!function msg = refusal (f)
%! % The message of the error f raises, '' when it raises none.
%! msg = '';
%! try
%!   f();
%! catch err
%!   msg = err.message;
%! end

%!test
%! % refused in-place calls leave their target as it was: k<-k+a*x*y
%! x = (1:4)'; y = (1:4)';
%! cases = {
%!   1, int32([0 0 0 4 -1 2 1 1]), 'must not be negative'
%!   1, int32([0 0 0 2 3 2 1 1]), 'leading dimension is 2'
%!   1, int32([0 0 0 4 2 2 0 1]), 'must not be 0'
%!   1, int32([0 3 0 4 2 2 1 1]), 'a block of x'
%!   1, int32([0 0 1 4 2 2 1 -3]), 'a block of y'
%!   1, int32([-1 0 0 4 2 2 1 1]), 'at offset -1'
%!   1, int32([15 0 0 4 2 1 1 1]), 'reaches entry 16'
%!   [0 0; 0 2], int32([0 0 0 4 3 2 1 1]), 'a block of x'   % a(2,2): x block 1 from entry 3
%!   [0 0 0; 0 0 2], int32([0 0 0 4 1 2 1 1]), 'a block of y' % a(2,3): y block 2 from entry 4
%!   1, int32([0 0 0 4 2 2 1]), 'the descriptor has 7'
%!   [], int32([0 0 0 4 2 2 1 1]), 'are empty'
%! };
%! for k = 1:rows(cases)
%!   A = reshape(1:16, 4, 4); A0 = A + 0;
%!   msg = refusal(@() velmat('k<-k+a*x*y', A, x, y, cases{k, 1}, cases{k, 2}));
%!   assert(! isempty(strfind(msg, cases{k, 3})), sprintf('case %d: %s', k, msg));
%!   assert(A, A0);
%! end

%!test
%! % refused in-place calls leave their target as it was: Mecha3DInteg
%! EC = law_eltconst('hexa8'); velmat('buildndn', int32(3), EC, solid_geometry('hexa8', 0.05));
%! w = EC.w(:, 4); F = eye(3); D = eye(6); S = zeros(3);
%! cases = {
%!   zeros(24), w, EC.jdet, EC.NDN, int32([8 24 8 -1]), 'the point is -1'
%!   zeros(24), w, EC.jdet, EC.NDN, int32([8 24 7 7]), 'the point is 7'
%!   zeros(24), w, EC.jdet, EC.NDN, int32([8 23 8 0]), 'leading dimension of K is 23'
%!   zeros(24, 23), w, EC.jdet, EC.NDN, int32([8 24 8 0]), 'K has 552 values'
%!   zeros(27), w, EC.jdet, EC.NDN, int32([9 27 8 0]), 'NDN has 8 rows'
%!   zeros(24), w, EC.jdet, EC.NDN(:)(1:255), int32([8 24 8 0]), 'NDN has 255 values'
%!   zeros(24), w(1:7), EC.jdet, EC.NDN, int32([8 24 8 0]), 'the weights have 7'
%!   zeros(24), w, EC.jdet(1:7), EC.NDN, int32([8 24 8 0]), 'jdet has 7'
%!   zeros(24) + 1i, w, EC.jdet, EC.NDN, int32([8 24 8 0]), 'must be real'
%!   zeros(24), w, EC.jdet, EC.NDN, int32([8 24 8]), 'the sizes have 3'
%! };
%! for k = 1:rows(cases)
%!   K = cases{k, 1} + 0; K0 = K + 0;
%!   msg = refusal(@() velmat('Mecha3DInteg', K, F, D, S, cases{k, 2:5}));
%!   assert(! isempty(strfind(msg, cases{k, 6})), sprintf('case %d: %s', k, msg));
%!   assert(K, K0);
%! end

%!test
%! % refused observations leave NDN and jdet of the caller's structure as they were
%! EC = law_eltconst('hexa8'); X = solid_geometry('hexa8', 0.05);
%! pt = int32([0 0 0 3 1 0 0]');
%! cases = {
%!   int32([0 8 0 0 2]), 1, X, pt, 'writes output rows 1 to 15'
%!   int32([1 8 0 0 -1; 1 8 0 0 1]), 1, X, pt, 'writes output rows 2 to -5'
%!   int32([0 25 0 0 1]), 1, X, pt, 'reads NDN columns 26 to 33'
%!   int32([0 8 1 0 1]), 1, X, pt, 'reads constant 2'
%!   int32([0 8 0 0 1]), 1, X, int32([0 0 0 3 1 0 -1]'), 'reads constant 0'
%!   int32([0 8 0 3 1]), 1, X, pt, 'DOF direction 3'
%!   int32([0 8 0 0 1]), 1, X(:, 1:2), pt, 'coordinates are 8-by-2'
%!   int32([0 8 0 0 1]), 1, X, int32([0 0 0 3]), 'point has 4 entries'
%!   int32([0 8 0 0]), 1, X, pt, 'the term table is 1-by-4'
%!   int32([5000 8 0 0 1]), 1, X, pt, 'more than 4096 components are refused'
%!   int32([0 8 0 0 1]), 1, X, int32([0 0 0 23 1 0 0]'), 'Unknown element type'
%! };
%! for k = 1:rows(cases)
%!   EC.NDN(:) = 3; EC.jdet(:) = 5;
%!   msg = refusal(@() velmat('StressObserve', EC, cases{k, 1:4}));
%!   assert(! isempty(strfind(msg, cases{k, 5})), sprintf('case %d: %s', k, msg));
%!   assert(all(EC.NDN(:) == 3) && all(EC.jdet == 5), sprintf('case %d', k));
%! end
